#!/bin/sh
# Regenerates tests/data/warming: files of every kind that keeps its tag away from the start,
# each some 15-30 KiB, so that the tag lies well past the first bytes the warming always asks
# for. The audio is noise by Debian's ffmpeg, the tags by python3-mutagen; Monkey's Audio has no
# encoder in Debian, so its header is put together byte by byte. Run only to make them anew:
#     sh tests/data/make_warming_files.sh
set -eu

data="$(cd "$(dirname "$0")" && pwd)"
out="$data/warming"
mkdir -p "$out"

quiet="-hide_banner -loglevel error -y"
noise="-f lavfi -i anoisesrc=sample_rate=8000:seed=7:duration=1.5"
plain="-fflags +bitexact -map_metadata -1"

ffmpeg $quiet $noise $plain -c:a wavpack "$out/tail.wv"
ffmpeg $quiet $noise $plain -c:a pcm_s16le "$out/tail.wav"
ffmpeg $quiet $noise $plain -c:a pcm_s16be "$out/tail.aiff"
# ffmpeg writes the movie atom after the media data unless asked to move it to the front.
ffmpeg $quiet -f lavfi -i anoisesrc=sample_rate=22050:seed=7:duration=3 $plain -c:a aac -b:a 64k \
    "$out/moov_last.m4a"
ffmpeg $quiet $noise $plain -c:a alac -movflags +faststart "$out/moov_first.m4a"

/usr/bin/python3 - "$out" <<'PY'
import random
import struct
import sys

from mutagen import aiff, apev2, mp4, wave, wavpack
from mutagen.id3 import TIT2, TPE1

out = sys.argv[1]
TITLE = "Tail title"
ARTIST = "Tail artist"

tags = wavpack.WavPack(f"{out}/tail.wv")
tags.add_tags()
tags.tags["Title"] = TITLE
tags.tags["Artist"] = ARTIST
tags.save()

for kind, name in ((wave.WAVE, "tail.wav"), (aiff.AIFF, "tail.aiff")):
    tags = kind(f"{out}/{name}")
    tags.add_tags()
    tags.tags.add(TIT2(encoding=3, text=TITLE))
    tags.tags.add(TPE1(encoding=3, text=ARTIST))
    tags.save()

# A cover in the movie atom carries the tags past the first 8 KiB in the file with it in front.
random.seed(7)
for name in ("moov_last.m4a", "moov_first.m4a"):
    tags = mp4.MP4(f"{out}/{name}")
    tags["\xa9nam"] = TITLE
    tags["\xa9ART"] = ARTIST
    tags["covr"] = [mp4.MP4Cover(bytes(random.getrandbits(8) for _ in range(12000)),
                                 mp4.MP4Cover.FORMAT_PNG)]
    tags.save()

# Monkey's Audio 3.98: descriptor and header for 8 kHz mono, noise for frames, then an APEv2
# tag and an ID3v1 block after it, as some taggers leave them.
descriptor = struct.pack("<4sHH7I16s", b"MAC ", 3990, 0, 52, 24, 4, 44, 0, 0, 0, b"\0" * 16)
header = struct.pack("<HHIIHHI", 2000, 0, 73728, 1, 16, 1, 8000)
frames = bytes(random.getrandbits(8) for _ in range(24000))
open(f"{out}/tail.ape", "wb").write(descriptor + header + b"\0" * 48 + frames)
tags = apev2.APEv2()
tags["Title"] = TITLE
tags["Artist"] = ARTIST
tags.save(f"{out}/tail.ape")
id3v1 = b"TAG" + b"ID3v1 title".ljust(30, b"\0") + b"".ljust(90, b"\0") + b"\0" * 4 + b"\0\x00\xff"
open(f"{out}/tail.ape", "ab").write(id3v1[:128].ljust(128, b"\0"))
PY
