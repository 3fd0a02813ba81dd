#!/usr/bin/python3
"""Writes the small MP3 files in tests/data/legacy: tag texts stored in 8 bits in the legacy code
pages of Chinese, Taiwanese and Western European systems, and unsynchronised ID3v2 tags.

ID3v2.3 frames are written by python3-mutagen; ID3v1 blocks and unsynchronised tags, which
mutagen does not write, are put together byte by byte here. The audio is tags/no_tag.mp3. The
tests read the committed files; run this only to make them anew:
    /usr/bin/python3 tests/data/make_legacy_tag_files.py
"""
import os
import shutil
import struct

from mutagen import id3

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "legacy")
AUDIO = open(os.path.join(HERE, "tags", "no_tag.mp3"), "rb").read()

TITLE = "月亮代表我的心"
ARTIST_SIMPLIFIED = "邓丽君"
ARTIST_TRADITIONAL = "鄧麗君"


def id3v1(title, artist, album=b"", year=b"", comment=b""):
    def field(raw, width):
        return raw[:width].ljust(width, b"\0")

    return (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
            + field(comment, 28) + b"\0\x01\xff")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as out:
        out.write(data)


def write_v23(name, frames):
    """An ID3v2.3 tag by mutagen; a text given as bytes is stored as those bytes in encoding 0."""
    path = os.path.join(OUT, name)
    write(name, AUDIO)
    tags = id3.ID3()
    for frame_class, text in frames:
        if isinstance(text, bytes):
            tags.add(frame_class(encoding=id3.Encoding.LATIN1, text=text.decode("latin-1")))
        else:
            tags.add(frame_class(encoding=id3.Encoding.UTF16, text=text))
    tags.save(path, v2_version=3, v1=0, padding=lambda info: 0)


def unsynchronise(data):
    out = bytearray()
    for i, byte in enumerate(data):
        out.append(byte)
        if byte == 0xFF and (i + 1 == len(data) or data[i + 1] >= 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


def synchsafe(value):
    return bytes((value >> shift) & 0x7F for shift in (21, 14, 7, 0))


def tag(version, flags, body):
    return b"ID3" + bytes([version, 0, flags]) + synchsafe(len(body)) + body


def utf16(text):
    return b"\x01" + b"\xff\xfe" + text.encode("utf-16-le")


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)

    write("gbk_v1.mp3", AUDIO + id3v1(TITLE.encode("gbk"), ARTIST_SIMPLIFIED.encode("gbk"),
                                      "精选".encode("gbk"), b"1977", "　经典　".encode("gbk")))
    write("big5_v1.mp3", AUDIO + id3v1(TITLE.encode("big5"), ARTIST_TRADITIONAL.encode("big5")))
    write("cp1252_v1.mp3", AUDIO + id3v1("Café Crème".encode("cp1252"),
                                         "Beyoncé".encode("cp1252")))
    # Fifteen characters of two bytes after one of one: the last is cut in half at byte 30.
    write("gbk_cut_v1.mp3", AUDIO + id3v1(("A" + TITLE * 2 + "月").encode("gbk"), b"Cut"))
    # E9 followed by a space is no GB18030 character.
    write("invalid_gbk_v1.mp3", AUDIO + id3v1("Café Noir".encode("latin-1"), b"Nobody"))

    write_v23("gbk_v23.mp3", [(id3.TIT2, TITLE.encode("gbk")),
                              (id3.TPE1, ARTIST_SIMPLIFIED.encode("gbk"))])
    write_v23("utf8_in_encoding0_v23.mp3", [(id3.TIT2, TITLE.encode("utf-8")),
                                            (id3.TPE1, ARTIST_SIMPLIFIED.encode("utf-8"))])
    write_v23("utf16_v23.mp3", [(id3.TIT2, TITLE), (id3.TPE1, ARTIST_SIMPLIFIED)])
    write_v23("cp1252_utf16_v23.mp3", [(id3.TIT2, "Café Crème"), (id3.TPE1, "Beyoncé")])

    # The whole tag after its header unsynchronised (version 2.3); the BOM FF FE and the
    # character U+00FF make bytes that need the stuffing.
    title = utf16("Ÿes ÿ")
    frames = (b"TIT2" + struct.pack(">I", len(title)) + b"\0\0" + title
              + b"TPE1" + struct.pack(">I", 4) + b"\0\0" + b"\0Art")
    write("unsync_v23.mp3", tag(3, 0x80, unsynchronise(frames)) + AUDIO)

    # Version 2.4: one frame unsynchronised by its own flag, one with a data-length indicator
    # as well, and a tag whose header flag unsynchronises every frame.
    plain_title = unsynchronise(title)
    artist = utf16("ÿ Artist")
    stored_artist = synchsafe(len(artist)) + unsynchronise(artist)
    frames = (b"TIT2" + synchsafe(len(plain_title)) + b"\0\x02" + plain_title
              + b"TPE1" + synchsafe(len(stored_artist)) + b"\0\x03" + stored_artist)
    write("unsync_v24_frames.mp3", tag(4, 0, frames) + AUDIO)
    frames = b"TIT2" + synchsafe(len(plain_title)) + b"\0\0" + plain_title
    write("unsync_v24_tag.mp3", tag(4, 0x80, frames) + AUDIO)


if __name__ == "__main__":
    main()
