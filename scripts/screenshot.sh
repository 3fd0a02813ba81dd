#!/usr/bin/env bash
# Builds murvane if needed, starts it on a virtual X display, photographs the screen and ends
# the program again.
#   scripts/screenshot.sh [--filled] [out.png]   (default out/murvane.png)
# --filled first writes a small music tree (copies of the tagged files in tests/data/tags in a
# few album folders), types its path into the window and presses the start button, so that the
# photograph shows a filled list; docs/screenshot.png is made so.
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
cmake --build "$build" --target murvane -j2 >/dev/null
mkdir -p "$(dirname "$out")"

tree=$(mktemp -d /tmp/music.XXXXXX)
finish() {
    stop_started
    rm -rf "$tree"
}
trap finish EXIT

# Two albums, a best-of that repeats songs of both, and a folder of stray copies.
write_tree() {
    local tags=$root/tests/data/tags
    mkdir -p "$tree/Albums/First" "$tree/Albums/Second" "$tree/Best of" "$tree/Downloads"
    cp "$tags"/id3v1_only.mp3 "$tags"/both_tags.mp3 "$tags"/id3v23_enc1.mp3 "$tree/Albums/First/"
    cp "$tags"/id3v24_enc3.mp3 "$tags"/apic_png_v23.mp3 "$tags"/tagged.wma "$tree/Albums/Second/"
    cp "$tags"/id3v1_only.mp3 "$tags"/id3v24_enc3.mp3 "$tags"/apic_png_v23.mp3 "$tree/Best of/"
    cp "$tags"/both_tags.mp3 "$tree/Downloads/both_tags (1).mp3"
    cp "$tags"/id3v23_enc1.mp3 "$tree/Downloads/id3v23_enc1 (copy).mp3"
}

start_xvfb
QT_QPA_PLATFORM=xcb start_program "$build/src/gui/murvane" >/dev/null 2>&1
window=$(wait_for_window '^Murvane1\.0' "$started_pid")
sleep 1  # let it paint

if $filled; then
    write_tree
    # The directory box's middle, then the start button's, in window coordinates.
    xdotool mousemove --window "$window" 270 12 click 1
    xdotool type --delay 20 "$tree"
    xdotool mousemove --window "$window" 572 24 click 1
    sleep 2  # the scan of a dozen files and the list's painting
    # The first song's row, which lists its copies beside it.
    xdotool mousemove --window "$window" 100 77 click 1
    sleep 1
    import -window "$window" "$out"
else
    import -window root "$out"
fi
echo "$out"
