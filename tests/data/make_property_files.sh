#!/bin/sh
# Regenerates the small audio files in tests/data/properties, one or more per kind of file whose
# audio properties Murvane reads, and expected.tsv, what ffprobe reports for each. Debian's lame
# and ffmpeg make the audio; python3 crafts what they cannot write: an MP3 with a VBRI header
# (over real lame frames), damaged MP3s, a 1 MB ID3v2 tag, a 64-bit mdat size and Monkey's Audio
# headers (over made-up frame data, which no reader of properties decodes).
# The tests read the committed files; run this only to make them anew:
#     sh tests/data/make_property_files.sh
set -eu

out="$(cd "$(dirname "$0")" && pwd)/properties"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

quiet="-hide_banner -loglevel error -y"
bare="-fflags +bitexact -map_metadata -1"

# Sine tones, mono: low sample rates keep every file a few kilobytes.
tone() {  # rate seconds file
    ffmpeg $quiet -f lavfi -i "sine=frequency=440:sample_rate=$1:duration=$2" -c:a pcm_s16le "$3"
}
tone 8000 2 t8k.wav
tone 16000 2 t16k.wav
tone 32000 1.5 t32k.wav

# MP3: MPEG-1 CBR with lame's Info frame; MPEG-2.5 CBR without one (the duration comes from the
# size) and with an ID3v1 tag to leave out; MPEG-2 VBR with a Xing frame; a free-format stream
# without an Info frame; layer II.
lame --silent -b 48 -m m t32k.wav "$out/cbr_info.mp3"
lame --silent -t -b 24 -m m --id3v1-only --tt "Tag" t8k.wav "$out/cbr_no_header_id3v1.mp3"
lame --silent -V 4 -m m t16k.wav "$out/vbr_xing.mp3"
lame --silent -t --freeformat -b 36 -m m t8k.wav "$out/free_format.mp3"
lame --silent -t -V 4 -m m t16k.wav vbr_bare.mp3
ffmpeg $quiet -i t32k.wav -c:a mp2 -b:a 48k $bare -f mp2 "$out/layer2.mp3"

# The other kinds, all from the 8 kHz tone unless the codec wants more.
ffmpeg $quiet -i t8k.wav -c:a wmav2 -b:a 24k $bare "$out/wmav2.wma"
ffmpeg $quiet -i t8k.wav -c:a flac $bare "$out/flac16.flac"
ffmpeg $quiet -i t16k.wav -c:a libvorbis -q:a 2 $bare "$out/vorbis.ogg"
ffmpeg $quiet -i t8k.wav -c:a libopus -b:a 16k $bare "$out/opus.opus"
# ffmpeg writes moov after mdat unless asked to move it: the AAC file has it last, the ALAC
# file first.
ffmpeg $quiet -i t8k.wav -c:a aac -b:a 24k $bare "$out/aac.m4a"
ffmpeg $quiet -i t8k.wav -c:a alac -sample_fmt s32p $bare -movflags +faststart "$out/alac24.m4a"
ffmpeg $quiet -i t8k.wav -c:a wavpack $bare "$out/wavpack.wv"
ffmpeg $quiet -i t8k.wav -c:a pcm_s16le $bare "$out/pcm16.wav"
# More than 16 bits makes ffmpeg write WAVE_FORMAT_EXTENSIBLE.
ffmpeg $quiet -i t8k.wav -ac 2 -c:a pcm_s24le $bare "$out/extensible24.wav"
ffmpeg $quiet -i t8k.wav -c:a pcm_s16be $bare "$out/pcm16.aiff"

/usr/bin/python3 - "$out" <<'PY'
import random
import struct
import sys

from mutagen.flac import FLAC

out = sys.argv[1]
rng = random.Random(7)

# ffmpeg pads FLAC metadata with 8 KB, more than the audio of this file: without it, the bitrate
# of the whole file (ffprobe's) and that of the audio frames (Murvane's) differ by under 1 %.
flac = FLAC(f"{out}/flac16.flac")
flac.save(padding=lambda info: 0)

# MPEG audio frame sizes, for the layouts lame writes here (layer III).
V1 = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]
V2 = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]
RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}

def frame_size(header):
    version = header >> 19 & 3
    rate = RATES[version][header >> 10 & 3]
    kbps = (V1 if version == 3 else V2)[header >> 12 & 15]
    per = 144 if version == 3 else 72
    return per * kbps * 1000 // rate + (header >> 9 & 1)

def frames(data):
    sizes, at = [], 0
    while at + 4 <= len(data) and data[at] == 0xFF:
        size = frame_size(struct.unpack(">I", data[at:at + 4])[0])
        sizes.append(size)
        at += size
    return sizes

# VBRI (the Fraunhofer encoder's header, 32 bytes after the frame header): "VBRI", version,
# delay, quality, stream bytes, frame count, TOC entries, TOC scale, entry size, frames per
# entry, then the TOC. It sits in a frame of its own: MPEG-2 layer III, 64 kbps, 16 kHz, mono.
audio = open("vbr_bare.mp3", "rb").read()
sizes = frames(audio)
assert sum(sizes) == len(audio), "lame's frames do not fill the file"
header = bytes([0xFF, 0xF3, 0x88, 0xC0])
vbri_frame_size = frame_size(struct.unpack(">I", header)[0])
per_entry = (len(sizes) + 9) // 10
toc = [sum(sizes[i:i + per_entry]) for i in range(0, len(sizes), per_entry)]
vbri = b"VBRI" + struct.pack(">HHHIIHHHH", 1, 1105, 75, vbri_frame_size + len(audio),
                             len(sizes), len(toc), 1, 2, per_entry)
vbri += b"".join(struct.pack(">H", entry) for entry in toc)
frame = header + bytes(32) + vbri
frame += bytes(vbri_frame_size - len(frame))
open(f"{out}/vbri.mp3", "wb").write(frame + audio)

# Garbage before the first frame, with a false sync in it: FF FB 90 64 is a valid MPEG-1 layer
# III header (128 kbps, 44.1 kHz) that no frame follows.
cbr = open(f"{out}/cbr_info.mp3", "rb").read()
garbage = bytearray(rng.randrange(256) for _ in range(700))
for at in range(len(garbage) - 1):  # no other 11-bit sync in the garbage
    if garbage[at] == 0xFF:
        garbage[at] = 0x7F
garbage[100:104] = b"\xff\xfb\x90\x64"
open(f"{out}/garbage_false_sync.mp3", "wb").write(bytes(garbage) + cbr)

# An ID3v2.3 tag of 1 MB, nearly all padding, before the VBR file.
def synchsafe(n):
    return bytes([n >> 21 & 0x7F, n >> 14 & 0x7F, n >> 7 & 0x7F, n & 0x7F])
title = b"\x00" + b"Padded"
frame = b"TIT2" + struct.pack(">I", len(title)) + b"\x00\x00" + title
body = frame + bytes((1 << 20) - len(frame))
tag = b"ID3\x03\x00\x00" + synchsafe(len(body)) + body
open(f"{out}/id3v2_1mb_padding.mp3", "wb").write(tag + open(f"{out}/vbr_xing.mp3", "rb").read())

# A 64-bit mdat size: ffmpeg leaves an 8-byte "free" atom before mdat for it, so the sample
# offsets stay right.
m4a = bytearray(open(f"{out}/aac.m4a", "rb").read())
at = m4a.find(b"\x00\x00\x00\x08free")
assert at >= 0 and m4a[at + 12:at + 16] == b"mdat"
mdat_size = struct.unpack(">I", m4a[at + 8:at + 12])[0]
m4a[at:at + 16] = struct.pack(">I", 1) + b"mdat" + struct.pack(">Q", mdat_size + 8)
open(f"{out}/aac_mdat64.m4a", "wb").write(bytes(m4a))

# What ffprobe cannot say of the free-format file: its frames, counted from sync to sync (every
# header is FF E3 08 or 0A: MPEG 2.5 layer III, free format, 8 kHz, padded or not), last 576
# samples each at 8 kHz.
free = open(f"{out}/free_format.mp3", "rb").read()
count = sum(1 for at in range(len(free) - 3)
            if free[at] == 0xFF and free[at + 1] == 0xE3 and free[at + 2] in (0x08, 0x0A))
open("free_format.frames", "w").write(str(count))

# Monkey's Audio: 2 s of 8 kHz 16-bit mono in one frame. Version 3990 starts with the
# descriptor (52 bytes) and a 24-byte header, then the seek table; version 3950 has the older
# 32-byte header, without a seek table since its flags do not announce one.
samples, frame_data = 16000, bytes(rng.randrange(256) for _ in range(6000))
header = struct.pack("<HHIIIHHI", 2000, 0, 73728 * 4, samples, 1, 16, 1, 8000)
seek_table = struct.pack("<I", 52 + len(header) + 4)
descriptor = b"MAC " + struct.pack("<HHIIIIIII", 3990, 0, 52, len(header), len(seek_table), 0,
                                   len(frame_data), 0, 0) + bytes(16)
open(f"{out}/monkeys_3990.ape", "wb").write(descriptor + header + seek_table + frame_data)
# Flag 0x20: no WAV header stored.
old = b"MAC " + struct.pack("<HHHHIIIII", 3950, 2000, 0x20, 1, 8000, 0, 0, 1, samples)
open(f"{out}/monkeys_3950.ape", "wb").write(old + frame_data)
PY

# What ffprobe makes of each file, for the table test: one line per file with its duration
# (seconds), the stream's and the whole file's bitrate (bit/s), sample rate, channels and bits
# per sample (N/A where ffprobe has none).
probe() {  # file
    ffprobe -v error -select_streams a:0 -of default=nw=1:nk=1 \
        -show_entries format=duration,bit_rate:stream=bit_rate,sample_rate,channels,bits_per_raw_sample,bits_per_sample \
        "$1" 2>/dev/null | tr '\n' ' '
}
{
    printf 'file\tduration\tstream_bitrate\tfile_bitrate\tsample_rate\tchannels\tbits\n'
    for path in "$out"/*.mp3 "$out"/*.wma "$out"/*.flac "$out"/*.ogg "$out"/*.opus "$out"/*.m4a \
        "$out"/*.wv "$out"/*.wav "$out"/*.aiff "$out"/*.ape; do
        name=$(basename "$path")
        if [ "$name" = free_format.mp3 ]; then
            # ffmpeg reads no free-format MP3: the duration of the frames counted above, and
            # what lame was given (36 kbps, 8 kHz mono).
            seconds=$(/usr/bin/python3 -c "print($(cat free_format.frames) * 576 / 8000)")
            printf '%s\t%s\t36000\tN/A\t8000\t1\tN/A\n' "$name" "$seconds"
            continue
        fi
        # The stream's fields come first in ffprobe's output, in the order of its table.
        set -- $(probe "$path")
        # sample_rate channels bits_per_sample stream_bitrate bits_per_raw_sample duration file_bitrate
        bits=$5
        [ "$bits" = N/A ] && [ "$3" != 0 ] && bits=$3
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$6" "$4" "$7" "$1" "$2" "$bits"
    done
} >"$out/expected.tsv"
