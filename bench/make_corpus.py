#!/usr/bin/python3
"""Writes N real tagged music files into a nested tree, a known share of them duplicates.

    bench/make_corpus.py DIR N [--duplicates 0.25] [--wma 0.2] [--seed 1] [--chinese] [--mixed]

Each file is a copy of a short silent clip made by ffmpeg, tagged with python3-mutagen (ID3v2.3
for MP3, ASF Content Description for WMA). A duplicate repeats the title and artist of an earlier
file; the rest have titles of their own. With --chinese the titles and artists are Chinese, the
originals in Traditional characters and half the duplicates in Simplified ones. The tree is
DIR/dNN/dNN/ with 50 files a folder.

With --mixed the files are of every kind the scan reads, in the shares of MIXED_KINDS, each a
copy of a two-second clip of quiet noise (so that lossless kinds are as large as their kind
makes them, not a few bytes of silence): MP3 and WMA as above; FLAC, Ogg Vorbis and Opus with
Vorbis comments; M4A as AAC with the movie atom after the media data (ffmpeg's way) and as ALAC
with it in front; WavPack and Monkey's Audio with an APEv2 tag at the end (Monkey's Audio has no
encoder in Debian: its header is written byte by byte before noise standing for its frames);
WAV and AIFF with an ID3 chunk after the audio. Duplicates cross kinds.
"""
import argparse
import os
import random
import shutil
import struct
import subprocess
import sys

from mutagen import aiff, apev2, flac, mp4, oggopus, oggvorbis, wave, wavpack
from mutagen.asf import ASF
from mutagen.id3 import ID3, TIT2, TPE1, TALB

FILES_PER_FOLDER = 50
SIMPLIFIED = str.maketrans("後來張學", "后来张学")
FOLDERS_PER_LEVEL = 40


def make_clip(path, codec, extra):
    if not os.path.exists(path):
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "anullsrc=r=22050:cl=mono", "-t", "0.3", "-c:a", codec, *extra, path],
                       check=True)


NOISE = "anoisesrc=sample_rate=22050:amplitude=0.05:seed=1:duration=2"


def make_noise_clip(path, codec, extra, source=NOISE):
    if not os.path.exists(path):
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source,
                        "-fflags", "+bitexact", "-map_metadata", "-1", "-c:a", codec, *extra, path],
                       check=True)


def make_ape_clip(path, frame_bytes):
    """A Monkey's Audio 3.98 descriptor and header for 22 kHz mono, then stand-in frames."""
    if os.path.exists(path):
        return
    descriptor = struct.pack("<4sHH7I16s", b"MAC ", 3990, 0, 52, 24, 4, 44, 0, 0, frame_bytes,
                             b"\0" * 16)
    header = struct.pack("<HHIIHHI", 2000, 0, 73728, 1, 16, 1, 22050)
    with open(path, "wb") as out:
        out.write(descriptor + header + b"\0" * 48 + random.randbytes(frame_bytes))


def tag_id3_chunk(kind):
    def tag(path, title, artist):
        audio = kind(path)
        audio.add_tags()
        audio.tags.add(TIT2(encoding=3, text=title))
        audio.tags.add(TPE1(encoding=3, text=artist))
        audio.tags.add(TALB(encoding=3, text="Benchmark"))
        audio.save()
    return tag


def tag_vorbis(kind):
    def tag(path, title, artist):
        audio = kind(path)
        if audio.tags is None:
            audio.add_tags()
        audio["title"] = title
        audio["artist"] = artist
        audio["album"] = "Benchmark"
        audio.save()
    return tag


def tag_ape(path, title, artist):
    tags = apev2.APEv2()
    tags["Title"] = title
    tags["Artist"] = artist
    tags["Album"] = "Benchmark"
    tags.save(path)


def tag_m4a(path, title, artist):
    audio = mp4.MP4(path)
    audio["\xa9nam"] = title
    audio["\xa9ART"] = artist
    audio["\xa9alb"] = "Benchmark"
    audio.save()


def tag_mp3(path, title, artist):
    tags = ID3()
    tags.add(TIT2(encoding=1, text=title))
    tags.add(TPE1(encoding=1, text=artist))
    tags.add(TALB(encoding=3, text="Benchmark"))
    tags.save(path, v2_version=3)


def tag_wma(path, title, artist):
    audio = ASF(path)
    audio["Title"] = title
    audio["Author"] = artist
    audio["WM/AlbumTitle"] = "Benchmark"
    audio.save()


# (clip name, extension, share, tagger): the clip is made by make_mixed_clips.
MIXED_KINDS = [
    ("mixed.mp3", "mp3", 0.25, None),
    ("mixed.wma", "wma", 0.10, None),
    ("mixed.flac", "flac", 0.10, tag_vorbis(flac.FLAC)),
    ("aac_moov_last.m4a", "m4a", 0.08, tag_m4a),
    ("alac_moov_first.m4a", "m4a", 0.04, tag_m4a),
    ("mixed.ogg", "ogg", 0.07, tag_vorbis(oggvorbis.OggVorbis)),
    ("mixed.opus", "opus", 0.07, tag_vorbis(oggopus.OggOpus)),
    ("mixed.ape", "ape", 0.06, tag_ape),
    ("mixed.wv", "wv", 0.06, tag_vorbis(wavpack.WavPack)),
    ("mixed.wav", "wav", 0.08, tag_id3_chunk(wave.WAVE)),
    ("mixed.aiff", "aiff", 0.09, tag_id3_chunk(aiff.AIFF)),
]


def make_mixed_clips(clips):
    make_noise_clip(os.path.join(clips, "mixed.mp3"), "libmp3lame", ["-b:a", "64k"])
    make_noise_clip(os.path.join(clips, "mixed.wma"), "wmav2", ["-b:a", "64k"])
    make_noise_clip(os.path.join(clips, "mixed.flac"), "flac", [])
    make_noise_clip(os.path.join(clips, "aac_moov_last.m4a"), "aac", ["-b:a", "64k"])
    make_noise_clip(os.path.join(clips, "alac_moov_first.m4a"), "alac", ["-movflags", "+faststart"])
    make_noise_clip(os.path.join(clips, "mixed.ogg"), "libvorbis", ["-q:a", "2"])
    make_noise_clip(os.path.join(clips, "mixed.opus"), "libopus", ["-b:a", "32k"],
                    NOISE.replace("22050", "48000"))
    make_noise_clip(os.path.join(clips, "mixed.wv"), "wavpack", [])
    make_noise_clip(os.path.join(clips, "mixed.wav"), "pcm_s16le", [])
    make_noise_clip(os.path.join(clips, "mixed.aiff"), "pcm_s16be", [])
    make_ape_clip(os.path.join(clips, "mixed.ape"), 60000)


def pick_mixed_kind():
    draw = random.random()
    for kind in MIXED_KINDS:
        draw -= kind[2]
        if draw < 0:
            return kind
    return MIXED_KINDS[0]


def folder_of(index):
    folder = index // FILES_PER_FOLDER
    return os.path.join("d%02d" % (folder // FOLDERS_PER_LEVEL), "d%02d" % (folder % FOLDERS_PER_LEVEL))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("count", type=int)
    parser.add_argument("--duplicates", type=float, default=0.25)
    parser.add_argument("--wma", type=float, default=0.2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--chinese", action="store_true")
    parser.add_argument("--mixed", action="store_true")
    args = parser.parse_args()

    random.seed(args.seed)
    clips = os.path.join(args.dir, ".clips")
    os.makedirs(clips, exist_ok=True)
    mp3 = os.path.join(clips, "clip.mp3")
    wma = os.path.join(clips, "clip.wma")
    make_clip(mp3, "libmp3lame", ["-b:a", "32k"])
    make_clip(wma, "wmav2", ["-b:a", "32k"])
    if args.mixed:
        make_mixed_clips(clips)

    originals = []
    duplicates = 0
    for index in range(args.count):
        if originals and random.random() < args.duplicates:
            title, artist = random.choice(originals)
            if args.chinese and random.random() < 0.5:
                title, artist = title.translate(SIMPLIFIED), artist.translate(SIMPLIFIED)
            duplicates += 1
        else:
            if args.chinese:
                title, artist = "後來的歌 %d" % index, "張學友 %d" % (index % 997)
            else:
                title, artist = "Song %d" % index, "Artist %d" % (index % 997)
            originals.append((title, artist))
        folder = os.path.join(args.dir, folder_of(index))
        os.makedirs(folder, exist_ok=True)
        if args.mixed:
            clip, extension, _, tag = pick_mixed_kind()
            clip = os.path.join(clips, clip)
            tag = tag or (tag_wma if extension == "wma" else tag_mp3)
        else:
            is_wma = random.random() < args.wma
            clip, extension = (wma, "wma") if is_wma else (mp3, "mp3")
            tag = tag_wma if is_wma else tag_mp3
        path = os.path.join(folder, "track%06d.%s" % (index, extension))
        shutil.copyfile(clip, path)
        tag(path, title, artist)
    print("%d files, %d duplicates by title and artist, in %s" % (args.count, duplicates, args.dir))


if __name__ == "__main__":
    sys.exit(main())
