#!/bin/sh
# The song the other fixtures of this folder hold (月亮代表我的心 by 邓丽君) as MP3 and WMA too,
# so that one song exists in every kind the scan reads. The MP3 is the silent MP3 of
# tests/data/tags tagged by ffmpeg (ID3v2.3); the WMA is a second of a quiet tone. Run only to
# make them anew:  sh tests/data/formats/make_mp3_wma_copies.sh
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
ffmpeg -hide_banner -loglevel error -y -i "$here/../tags/no_tag.mp3" -c copy -id3v2_version 3 \
    -metadata title="月亮代表我的心" -metadata artist="邓丽君" "$here/moon.mp3"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:duration=1" -ac 1 \
    -ar 22050 -c:a wmav2 -b:a 32k -metadata title="月亮代表我的心" -metadata artist="邓丽君" \
    "$here/moon.wma"
