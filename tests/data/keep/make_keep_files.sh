#!/bin/sh
# One song kept five ways, for the tests of which copy stays: a FLAC, MP3s of 320 and 128 kbps, a
# WMA of 64 kbps, all two seconds long, and a live take of the same title that lasts 42 seconds.
# Audio by ffmpeg (a quiet tone, so that the encoders keep their bitrates), tags by ffmpeg. Run
# only to make them anew:  sh tests/data/keep/make_keep_files.sh
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
encode() {  # output, seconds, codec options...
    out=$1; seconds=$2; shift 2
    ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:duration=$seconds" \
        -ac 1 "$@" -metadata title="Yesterday" -metadata artist="The Beatles" "$here/$out"
}
encode yesterday.flac 2 -ar 8000 -sample_fmt s16 -c:a flac
encode yesterday_320k.mp3 2 -ar 44100 -c:a libmp3lame -b:a 320k -id3v2_version 3
encode yesterday_128k.mp3 2 -ar 44100 -c:a libmp3lame -b:a 128k -id3v2_version 3
encode yesterday_64k.wma 2 -ar 44100 -c:a wmav2 -b:a 64k
encode yesterday_live.mp3 42 -ar 8000 -c:a libmp3lame -b:a 8k -id3v2_version 3
