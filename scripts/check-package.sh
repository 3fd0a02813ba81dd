#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it without installing it: its
# control fields, then its files unpacked into a temporary root, where the installed programs
# run, the menu entry, the AppStream metainfo and the manual pages are validated, and lintian
# judges the package. Exits non-zero at the first failed check.
#   scripts/check-package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib/xvfb.sh"

fail() {
    echo "check-package: $*" >&2
    exit 1
}

version=$(sed -nE 's/^project\(Murvane VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
deb=$("$root/scripts/package.sh")
[ "$(basename "$deb")" = "murvane_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "unexpected package name $deb"

work=$(mktemp -d)
finish() {
    stop_started
    rm -rf "$work"
}
trap finish EXIT

echo "== control fields"
dpkg-deb -I "$deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libssl3 libabsl; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
for field in Maintainer Section Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done

echo "== installed files"
dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
app_id=org.murvane.Murvane
for file in bin/murvane bin/murvane-cli share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/icons/hicolor/scalable/apps/$app_id.svg \
    share/man/man1/murvane.1.gz share/man/man1/murvane-cli.1.gz \
    share/man/zh_CN/man1/murvane.1.gz share/man/zh_CN/man1/murvane-cli.1.gz \
    share/doc/murvane/copyright; do
    [ -f "$usr/$file" ] || fail "the package lacks /usr/$file"
done
for size in 48 128 256; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "$png is not $size pixels"
done

echo "== murvane-cli"
[ "$("$usr/bin/murvane-cli" --version)" = "murvane-cli $version" ] || fail "--version"
"$usr/bin/murvane-cli" --help | grep -q '^Usage: murvane-cli' || fail "--help"
tree=$work/tree
mkdir -p "$tree/a" "$tree/b"
cp "$root"/tests/data/tags/*.mp3 "$tree/a/"
cp "$root"/tests/data/tags/*.mp3 "$tree/b/"
"$usr/bin/murvane-cli" scan "$tree" --by name >"$work/scan.json"
mp3s=$(find "$tree/a" -name '*.mp3' | wc -l)
python3 - "$work/scan.json" "$mp3s" <<'PY'
import json, sys
scan = json.load(open(sys.argv[1]))
mp3s = int(sys.argv[2])
# Every file of a/ has its twin by name in b/.
assert scan["FilesSeenCount"] == 2 * mp3s, scan["FilesSeenCount"]
assert scan["DuplicateCount"] == mp3s, scan["DuplicateCount"]
PY
echo "scan of $((2 * mp3s)) files: $mp3s duplicates"

echo "== murvane under Xvfb"
start_xvfb
QT_QPA_PLATFORM=xcb start_program "$usr/bin/murvane" 2>"$work/murvane.err"
window=$(wait_for_window '^Murvane1\.0' "$started_pid")
# The desktop matches a window with its menu entry by the window's class.
wm_class=$(xprop -id "$window" WM_CLASS)
[ "$wm_class" = 'WM_CLASS(STRING) = "murvane", "'$app_id'"' ] || fail "the window's $wm_class"
# Without a window manager the keyboard goes to the window under the pointer or the one given
# the focus; Esc is pressed again while the window stays, as a key can arrive before the focus.
for _ in $(seq 10); do
    xdotool mousemove --window "$window" 400 300 2>/dev/null || true
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key Escape
    for _ in $(seq 10); do
        kill -0 "$started_pid" 2>/dev/null || break 2
        sleep 0.1
    done
done
kill -0 "$started_pid" 2>/dev/null && fail "murvane did not close on Esc"
wait "$started_pid" || fail "murvane ended with status $?: $(cat "$work/murvane.err")"
echo "the window showed and closed on Esc"

echo "== menu entry, metainfo, manual pages"
desktop-file-validate "$usr/share/applications/$app_id.desktop"
grep -qx "Icon=$app_id" "$usr/share/applications/$app_id.desktop" || fail "the entry's icon"
grep -qx "Exec=murvane" "$usr/share/applications/$app_id.desktop" || fail "the entry's command"
grep -qx "StartupWMClass=$app_id" "$usr/share/applications/$app_id.desktop" ||
    fail "the entry's window class"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml"
for page in "$usr"/share/man/man1/*.1.gz "$usr"/share/man/zh_CN/man1/*.1.gz; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/man.out" 2>"$work/man.err"
    [ ! -s "$work/man.err" ] || fail "$page: $(cat "$work/man.err")"
    grep -q "^SEE ALSO\|^参见" "$work/man.out" || fail "$page did not render whole"
done
zcat "$usr/share/man/zh_CN/man1/murvane.1.gz" | grep -q "不存在或无法打开的目录" ||
    fail "murvane(1) in Chinese is not the Chinese page"
zcat "$usr/share/man/man1/murvane-cli.1.gz" | grep -q MURVANE_TAG_ENCODING ||
    fail "murvane-cli(1) does not name MURVANE_TAG_ENCODING"

echo "== lintian"
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"
echo "package checks passed: $deb"
