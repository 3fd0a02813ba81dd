#!/bin/sh
# Two recordings that share a title, for the tests that try to lose a song: the same title by two
# artists, tagged by ffmpeg (ID3v2.3) onto the untagged silence of tests/data/tags. Run only to
# make them anew:  sh tests/data/safety/make_safety_files.sh
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
silence="$here/../tags/no_tag.mp3"
tag() {  # output, title, artist
    ffmpeg -hide_banner -loglevel error -y -i "$silence" -c copy -id3v2_version 3 \
        -metadata title="$2" -metadata artist="$3" "$here/$1"
}
tag yesterday_beatles.mp3 "Yesterday" "The Beatles"
tag yesterday_ray_charles.mp3 "Yesterday" "Ray Charles"
