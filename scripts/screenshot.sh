#!/usr/bin/env bash
# Builds murvane if needed, starts it on a virtual X display, photographs the screen and ends
# the program again.
#   scripts/screenshot.sh [--filled] [out.png]   (default out/murvane.png)
# --filled first writes a small music tree (a silent MP3 of tests/data tagged with Chinese songs
# by mid3v2, in album folders, one copy named in GBK as a Windows disk names it), types its path
# into the window and presses the start button, so that the photograph shows a filled list;
# docs/screenshot.png is made so. It writes no photograph of a text the installed fonts cannot
# draw: every title, artist and name of the tree is checked first.
# MURVANE_BUILD_DIR chooses the build directory (default build-qt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib/xvfb.sh"
filled=false
if [ "${1:-}" = "--filled" ]; then
    filled=true
    shift
fi
out=${1:-$root/out/murvane.png}
build=${MURVANE_BUILD_DIR:-$root/build-qt}

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target murvane murvane-cli -j2 >/dev/null
mkdir -p "$(dirname "$out")"

tree=$(mktemp -d /tmp/music.XXXXXX)
finish() {
    stop_started
    rm -rf "$tree"
}
trap finish EXIT

# Two albums, a best-of that repeats songs of both, and a folder of downloads with stray copies,
# one of them named in GBK.
song() {  # path, title, artist, album
    mkdir -p "$(dirname "$1")"
    cp "$root/tests/data/tags/no_tag.mp3" "$1"
    mid3v2 -t "$2" -a "$3" -A "$4" "$1" >/dev/null
}

write_tree() {
    song "$tree/专辑/我等你/后来.mp3" 后来 刘若英 我等你
    song "$tree/专辑/我等你/很爱很爱你.mp3" 很爱很爱你 刘若英 我等你
    song "$tree/专辑/淡淡幽情/月亮代表我的心.mp3" 月亮代表我的心 邓丽君 淡淡幽情
    song "$tree/专辑/叶惠美/晴天.mp3" 晴天 周杰伦 叶惠美
    song "$tree/精选/后来.mp3" 后来 刘若英 精选
    song "$tree/精选/月亮代表我的心.mp3" 月亮代表我的心 邓丽君 精选
    song "$tree/精选/童话.mp3" 童话 光良 精选
    song "$tree/下载/$(printf '\xba\xf3\xc0\xb4').mp3" 后来 刘若英 下载  # 后来 in GBK
    song "$tree/下载/童话 (1).mp3" 童话 光良 下载
    song "$tree/下载/晴天 (副本).mp3" 晴天 周杰伦 下载
}

# Each name as the window shows it (UTF-8, or read in GB18030 where it is not), then the titles
# and artists the lists show.
tree_texts() {
    local name
    while IFS= read -r -d '' name; do
        if printf '%s' "$name" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
            printf '%s\n' "$name"
        else
            printf '%s' "$name" | iconv -f GB18030 -t UTF-8 && echo
        fi
    done < <(find "$tree" -mindepth 1 -printf '%f\0')
    find "$tree" -name '*.mp3' -print0 | xargs -0 "$build/src/cli/murvane-cli" tags |
        python3 -c 'import json, sys
for line in sys.stdin:
    track = json.loads(line)
    print(track["title"]); print(track["artist"])'
}

if $filled; then
    write_tree
    if ! undrawable=$(tree_texts | "$root/scripts/lib/undrawable.py"); then
        echo "screenshot: the installed fonts cannot draw these characters of the tree:" >&2
        echo "$undrawable" >&2
        exit 1
    fi
fi

start_xvfb
MURVANE_TAG_ENCODING=GB18030 QT_QPA_PLATFORM=xcb start_program "$build/src/gui/murvane" >/dev/null 2>&1
window=$(wait_for_window '^Murvane1\.0' "$started_pid")
sleep 1  # let it paint

if $filled; then
    # The directory box's middle, then the start button's, in window coordinates.
    xdotool mousemove --window "$window" 270 12 click 1
    xdotool type --delay 20 "$tree"
    xdotool mousemove --window "$window" 572 24 click 1
    sleep 2  # the scan of a dozen files and the list's painting
    # The row of 后来, which lists its three copies beside it, the one named in GBK among them.
    xdotool mousemove --window "$window" 100 95 click 1
    sleep 1
    import -window "$window" "$out"
else
    import -window root "$out"
fi
echo "$out"
