#!/bin/sh
# Regenerates the small tagged files in tests/data/formats: the audio by Debian's ffmpeg (FLAC,
# Vorbis, Opus, AAC, ALAC, WavPack, PCM in WAV and AIFF), the tags by python3-mutagen. Monkey's
# Audio has no encoder in Debian: those files, and the 8-bit (GBK) texts that no tagger writes
# any more, are put together byte by byte below from the formats' published layouts. The cover
# is tags/cover.png. The tests read the committed files; run this only to make them anew:
#     sh tests/data/make_format_files.sh
set -eu

data="$(cd "$(dirname "$0")" && pwd)"
out="$data/formats"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

quiet="-hide_banner -loglevel error -y"
tone="-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.2"
plain="-fflags +bitexact -map_metadata -1"

ffmpeg $quiet $tone $plain -c:a flac "$work/plain.flac"
ffmpeg $quiet $tone $plain -c:a libvorbis -q:a 0 "$work/plain.ogg"
ffmpeg $quiet -f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.2 $plain \
    -c:a libopus -b:a 8k "$work/plain.opus"
# ffmpeg writes moov after mdat unless asked to move it to the front.
ffmpeg $quiet $tone $plain -c:a aac -b:a 16k "$work/aac.m4a"
ffmpeg $quiet $tone $plain -c:a alac -movflags +faststart "$work/alac.m4a"
ffmpeg $quiet $tone $plain -c:a wavpack "$work/plain.wv"
ffmpeg $quiet $tone $plain -c:a pcm_s16le "$work/plain.wav"
ffmpeg $quiet $tone $plain -c:a pcm_s16be "$work/plain.aiff"

/usr/bin/python3 - "$work" "$out" "$data/tags/cover.png" <<'PY'
import base64
import shutil
import struct
import sys

from mutagen import aiff, apev2, flac, id3, mp4, oggopus, oggvorbis, wave, wavpack

work, out, cover_path = sys.argv[1:]
cover = open(cover_path, "rb").read()

TITLE = "月亮代表我的心"
ARTIST = "邓丽君"
ALBUM = "淡淡幽情"
GBK_ARTIST = ARTIST.encode("gbk")  # six bytes
PLACEHOLDER = b"@" * len(GBK_ARTIST)


def copy(source, name):
    shutil.copyfile(f"{work}/{source}", f"{out}/{name}")
    return f"{out}/{name}"


def replace_bytes(path, old, new):
    """Puts 8-bit bytes where a tagger wrote a placeholder of the same length."""
    assert len(old) == len(new)
    data = open(path, "rb").read()
    assert data.count(old) == 1, path
    open(path, "wb").write(data.replace(old, new))


def vorbis_fields(tags):
    tags["TITLE"] = [TITLE, "Second title"]  # the first of a repeated key is read
    tags["Artist"] = ARTIST
    tags["album"] = ALBUM
    tags["DATE"] = "1977"
    tags["TRACKNUMBER"] = "3/12"
    tags["GENRE"] = "流行"
    tags["DESCRIPTION"] = "A description"
    tags["COMPOSER"] = "翁清溪"


# FLAC: every field, a picture, and the artist in GBK in a second file.
path = copy("plain.flac", "tagged.flac")
f = flac.FLAC(path)
vorbis_fields(f.tags)
picture = flac.Picture()
picture.type = 3
picture.mime = "image/png"
picture.desc = "Cover"
picture.data = cover
f.add_picture(picture)
f.save()

path = copy("plain.flac", "gbk.flac")
f = flac.FLAC(path)
f["TITLE"] = "GBK"
f["ARTIST"] = PLACEHOLDER.decode()
f.save()
replace_bytes(path, b"ARTIST=" + PLACEHOLDER, b"ARTIST=" + GBK_ARTIST)

# FLAC after an ID3v2 tag that a careless tagger put before it.
path = copy("plain.flac", "id3_before.flac")
tag = id3.ID3()
tag.add(id3.TIT2(encoding=3, text="ID3 title"))
tag.save(f"{work}/id3.bin")
f = flac.FLAC(path)
f["TITLE"] = "FLAC title"
f.save()
stream = open(path, "rb").read()
open(path, "wb").write(open(f"{work}/id3.bin", "rb").read() + stream)

# Ogg Vorbis with a comment header that runs over several pages: a 9 KB value before the
# title.
path = copy("plain.ogg", "tagged.ogg")
f = oggvorbis.OggVorbis(path)
f["LYRICS"] = "la " * 3000
vorbis_fields(f.tags)
f.save()

path = copy("plain.opus", "tagged.opus")
f = oggopus.OggOpus(path)
vorbis_fields(f.tags)
f.save()

# M4A: AAC with moov after mdat, ALAC with moov first.
for source, name in (("aac.m4a", "aac_moov_last.m4a"), ("alac.m4a", "alac_moov_first.m4a")):
    path = copy(source, name)
    f = mp4.MP4(path)
    f["\xa9nam"] = TITLE
    f["\xa9ART"] = ARTIST
    f["\xa9alb"] = ALBUM
    f["\xa9day"] = "1977"
    f["trkn"] = [(3, 12)]
    f["\xa9gen"] = "流行"
    f["\xa9cmt"] = "A comment"
    f["\xa9wrt"] = "翁清溪"
    f["covr"] = [mp4.MP4Cover(cover, imageformat=mp4.MP4Cover.FORMAT_PNG)]
    f.save()


def ape_fields(tags):
    tags["Title"] = TITLE
    tags["ARTIST"] = PLACEHOLDER.decode()
    tags["album"] = [ALBUM, "Second album"]  # two values, zero-separated
    tags["Year"] = "1977"
    tags["Track"] = "3/12"
    tags["Genre"] = "流行"
    tags["Comment"] = "A comment"
    tags["Composer"] = "翁清溪"
    tags["Cover Art (Front)"] = apev2.APEValue(b"cover.png\0" + cover, apev2.BINARY)


# WavPack with an APEv2 tag whose artist is GBK.
path = copy("plain.wv", "tagged.wv")
f = wavpack.WavPack(path)
f.add_tags()
ape_fields(f.tags)
f.save()
replace_bytes(path, PLACEHOLDER, GBK_ARTIST)


def mac_header():
    """A Monkey's Audio 3.98 descriptor and header for one frame of 8 kHz mono, no audio."""
    descriptor = struct.pack("<4sHH7I16s", b"MAC ", 3990, 0, 52, 24, 4, 44, 0, 0, 0, b"\0" * 16)
    header = struct.pack("<HHIIHHI", 2000, 0, 73728, 0, 16, 1, 8000)
    return descriptor + header + b"\0" * 4 + b"\0" * 44


def ape_item(key, value, flags=0):
    return struct.pack("<II", len(value), flags) + key.encode() + b"\0" + value


def ape_tag(items, version=2000, header=True):
    body = b"".join(items)
    size = len(body) + 32
    flags = 0x80000000 if header else 0
    block = lambda extra: struct.pack("<8sIIII8s", b"APETAGEX", version, size, len(items),
                                      flags | extra, b"\0" * 8)
    return (block(0x20000000) if header and version == 2000 else b"") + body + block(0)


def id3v1(title, artist):
    def field(raw, width):
        return raw[:width].ljust(width, b"\0")
    return (b"TAG" + field(title, 30) + field(artist, 30) + field(b"", 30) + b"1977"
            + field(b"", 28) + b"\0\x05\x0d")


def write(name, data):
    open(f"{out}/{name}", "wb").write(data)


# Monkey's Audio: an APEv2 tag with header and footer; an APEv1 tag before an ID3v1 block,
# which is not read; an ID3v1 block alone.
items = [
    ape_item("Title", TITLE.encode()),
    ape_item("Artist", GBK_ARTIST),
    ape_item("ALBUM", ALBUM.encode() + b"\0Second album"),
    ape_item("year", b"1977"),
    ape_item("Track", b"3/12"),
    ape_item("Genre", "流行".encode()),
    ape_item("Comment", b"A comment"),
    ape_item("Composer", "翁清溪".encode()),
    ape_item("Cover Art (Front)", b"cover.png\0" + cover, flags=2),
]
write("tagged.ape", mac_header() + ape_tag(items))
write("apev1_and_id3v1.ape", mac_header()
      + ape_tag([ape_item("Title", b"APEv1 title"), ape_item("Artist", GBK_ARTIST)],
                version=1000, header=False)
      + id3v1(b"ID3v1 title", b"ID3v1 artist"))
write("id3v1_only.ape", mac_header() + id3v1(b"ID3v1 title", GBK_ARTIST))

# WAV and AIFF with an ID3v2 chunk, written by mutagen.
for source, name, kind in (("plain.wav", "id3.wav", wave.WAVE), ("plain.aiff", "id3.aiff", aiff.AIFF)):
    path = copy(source, name)
    f = kind(path)
    f.add_tags()
    f.tags.add(id3.TIT2(encoding=3, text=TITLE))
    f.tags.add(id3.TPE1(encoding=3, text=ARTIST))
    f.tags.add(id3.TALB(encoding=3, text=ALBUM))
    f.tags.add(id3.APIC(encoding=0, mime="image/png", type=3, desc="", data=cover))
    f.save()


def chunk(order, cid, data):
    pad = b"\0" if len(data) % 2 else b""
    return cid + struct.pack(order + "I", len(data)) + data + pad


def append_chunks(source, name, order, chunks):
    """The file with chunks added at its end and the size of its outer chunk made good."""
    data = bytearray(open(f"{work}/{source}", "rb").read()) + b"".join(chunks)
    data[4:8] = struct.pack(order + "I", len(data) - 8)
    write(name, bytes(data))


# WAV with a LIST/INFO chunk: an odd-sized GBK artist (padded), UTF-8 and ASCII texts.
info = b"INFO" + b"".join([
    chunk("<", b"INAM", TITLE.encode() + b"\0"),
    chunk("<", b"IART", GBK_ARTIST + b"\0"),
    chunk("<", b"IPRD", ALBUM.encode() + b"\0"),
    chunk("<", b"ICRD", b"1977\0"),
    chunk("<", b"IGNR", b"Pop\0"),
    chunk("<", b"ICMT", b"A comment\0"),
])
append_chunks("plain.wav", "info.wav", "<", [chunk("<", b"LIST", info)])

# AIFF with NAME, AUTH (GBK, odd-sized and padded), (c) and ANNO chunks.
append_chunks("plain.aiff", "text.aiff", ">", [
    chunk(">", b"NAME", TITLE.encode()),
    chunk(">", b"AUTH", GBK_ARTIST + b"X"),
    chunk(">", b"(c) ", b"1977 Polydor"),
    chunk(">", b"ANNO", b"A comment"),
])
PY
ls -l "$out"
