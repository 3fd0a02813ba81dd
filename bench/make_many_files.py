#!/usr/bin/python3
"""Writes N small tagged MP3 files (about 3 KB each) fast, for scans of a million files.

    bench/make_many_files.py DIR N [--duplicates 0.25] [--seed 1]

One clip is made by ffmpeg and tagged once with python3-mutagen (ID3v2.3) with a title and an
artist of fixed width; each file is that template with the digits of its title and artist
written into the tag's bytes, so no file is tagged through mutagen. A duplicate repeats the
numbers of an earlier file, and so its bytes. The tree is DIR/dNNN/dNN/ with 100 files a folder.
"""
import argparse
import os
import random
import subprocess
import sys

from mutagen.id3 import ID3, TALB, TIT2, TPE1

DIGITS = 7
FILES_PER_FOLDER = 100
FOLDERS_PER_LEVEL = 100


def template(clips):
    path = os.path.join(clips, "template.mp3")
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "anullsrc=r=22050:cl=mono", "-t", "0.3", "-c:a", "libmp3lame", "-b:a", "32k",
                    path], check=True)
    tags = ID3()
    tags.add(TIT2(encoding=0, text="Song " + "0" * DIGITS))
    tags.add(TPE1(encoding=0, text="Artist " + "1" * DIGITS))
    tags.add(TALB(encoding=0, text="Benchmark"))
    tags.save(path, v2_version=3)
    data = bytearray(open(path, "rb").read())
    title = data.index(b"Song " + b"0" * DIGITS) + 5
    artist = data.index(b"Artist " + b"1" * DIGITS) + 7
    return data, title, artist


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("count", type=int)
    parser.add_argument("--duplicates", type=float, default=0.25)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    random.seed(args.seed)
    clips = os.path.join(args.dir, ".clips")
    os.makedirs(clips, exist_ok=True)
    data, title, artist = template(clips)
    originals = 0
    for index in range(args.count):
        if originals and random.random() < args.duplicates:
            number = random.randrange(originals)
        else:
            number = originals
            originals += 1
        data[title:title + DIGITS] = b"%0*d" % (DIGITS, number)
        data[artist:artist + DIGITS] = b"%0*d" % (DIGITS, number % 997)
        folder = index // FILES_PER_FOLDER
        path = os.path.join(args.dir, "d%03d" % (folder // FOLDERS_PER_LEVEL),
                            "d%02d" % (folder % FOLDERS_PER_LEVEL))
        if index % FILES_PER_FOLDER == 0:
            os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, "track%07d.mp3" % index), "wb") as out:
            out.write(data)
    print("%d files, %d duplicates, in %s" % (args.count, args.count - originals, args.dir))


if __name__ == "__main__":
    sys.exit(main())
