// Files of every kind beyond MP3 and WMA, made by ffmpeg and tagged by mutagen, or written byte
// by byte where no Debian tool writes them (tests/data/make_format_files.sh), read as the scan
// reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/memory_source.h"
#include "tags/owned_tag_tables.h"
#include "tags/read_track_info.h"

namespace murvane {
namespace {

const std::string kDir = MURVANE_TEST_DATA "/formats/";

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const Text kTitle = "月亮代表我的心";
const Text kArtist = "邓丽君";
const Text kAlbum = "淡淡幽情";

class FormatFilesTest : public ::testing::Test {
  protected:
    TrackInfo Read(const std::string& name) { return ReadTrackInfo(kDir + name, tables_.View()); }
    const std::vector<unsigned char> cover_ = FileBytes(MURVANE_TEST_DATA "/tags/cover.png");
    OwnedTagTables tables_{"GB18030"};
};

TEST_F(FormatFilesTest, EveryFieldOfEveryTaggedKind) {
    const struct {
        const char* file;
        Text comment;
        bool picture;
    } cases[] = {
        // Vorbis comments: DESCRIPTION stands for the comment; Ogg pictures are not read.
        {"tagged.flac", "A description", true},
        {"tagged.ogg", "A description", false},  // a comment header over three pages
        {"tagged.opus", "A description", false},
        {"aac_moov_last.m4a", "A comment", true},
        {"alac_moov_first.m4a", "A comment", true},
        // APEv2: the artist in GBK, the album the first of two values.
        {"tagged.wv", "A comment", true},
        {"tagged.ape", "A comment", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TrackInfo info = Read(c.file);
        EXPECT_EQ(info.title, kTitle);  // of two titles, the first
        EXPECT_EQ(info.artist, kArtist);
        EXPECT_EQ(info.album, kAlbum);
        EXPECT_EQ(info.year, "1977");
        EXPECT_EQ(info.track, "3/12");
        EXPECT_EQ(info.genre, "流行");
        EXPECT_EQ(info.comment, c.comment);
        EXPECT_EQ(info.composer, "翁清溪");
        EXPECT_EQ(info.picture, c.picture ? cover_ : std::vector<unsigned char>{});
    }
}

TEST_F(FormatFilesTest, Id3v2ChunksOfWavAndAiff) {
    for (const char* file : {"id3.wav", "id3.aiff"}) {
        SCOPED_TRACE(file);
        const TrackInfo info = Read(file);
        EXPECT_EQ(info.title, kTitle);
        EXPECT_EQ(info.artist, kArtist);
        EXPECT_EQ(info.album, kAlbum);
        EXPECT_EQ(info.picture, cover_);
    }
}

TEST_F(FormatFilesTest, TextChunksOfWavAndAiffInUtf8AndGbk) {
    const TrackInfo wav = Read("info.wav");
    EXPECT_EQ(wav.title, kTitle);
    EXPECT_EQ(wav.artist, kArtist);
    EXPECT_EQ(wav.album, kAlbum);
    EXPECT_EQ(wav.year, "1977");
    EXPECT_EQ(wav.genre, "Pop");
    EXPECT_EQ(wav.comment, "A comment");

    const TrackInfo aiff = Read("text.aiff");
    EXPECT_EQ(aiff.title, kTitle);
    EXPECT_EQ(aiff.artist, kArtist + "X");  // seven bytes, then the pad byte
    EXPECT_EQ(aiff.rights, "1977 Polydor");
    EXPECT_EQ(aiff.comment, "A comment");
}

TEST_F(FormatFilesTest, OddPlacesAndOlderTags) {
    EXPECT_EQ(Read("gbk.flac").artist, kArtist);
    EXPECT_EQ(Read("id3_before.flac").title, "FLAC title");
    // An APEv1 tag before an ID3v1 block: the APE tag is read, the ID3v1 block is not.
    const TrackInfo apev1 = Read("apev1_and_id3v1.ape");
    EXPECT_EQ(apev1.title, "APEv1 title");
    EXPECT_EQ(apev1.artist, kArtist);
    EXPECT_EQ(apev1.year, "");
    // No APE tag: the ID3v1 block is read, in the legacy code page.
    const TrackInfo id3v1 = Read("id3v1_only.ape");
    EXPECT_EQ(id3v1.title, "ID3v1 title");
    EXPECT_EQ(id3v1.artist, kArtist);
    EXPECT_EQ(id3v1.track, "5");
    EXPECT_EQ(id3v1.genre, "Pop");
}

TEST_F(FormatFilesTest, TheDispatchTakesEveryExtensionInAnyCase) {
    const struct {
        const char* file;
        const char* extension;
    } cases[] = {
        {"tagged.flac", "flac"}, {"tagged.ape", "ape"}, {"alac_moov_first.m4a", "m4a"},
        {"tagged.ogg", "ogg"},   {"tagged.ogg", "oga"}, {"tagged.opus", "opus"},
        {"tagged.wv", "wv"},     {"id3.wav", "wav"},    {"id3.aiff", "aif"},
        {"id3.aiff", "aiff"},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> bytes = FileBytes(kDir + c.file);
        const Text lower = c.extension;
        Text upper = UpperAscii(lower);
        Text mixed = upper.substr(0, 1) + lower.substr(1);
        for (const Text& extension : {lower, upper, mixed}) {
            SCOPED_TRACE("song." + extension);
            MemorySource source(bytes);
            EXPECT_EQ(ReadTrackInfo("song." + extension, source, tables_.View()).title, kTitle);
        }
        // Another name gives nothing, whatever the bytes.
        MemorySource source(bytes);
        EXPECT_EQ(ReadTrackInfo("song." + lower + "x", source, tables_.View()), TrackInfo{});
    }
}

TEST_F(FormatFilesTest, StampedReadsKeepTheFileOpenForEveryKind) {
    const StampedTrack read = ReadStampedTrack(kDir + "tagged.flac", tables_.View(), true);
    EXPECT_EQ(read.info.title, kTitle);
    EXPECT_TRUE(read.stamp.has_value());
    EXPECT_NE(read.file, nullptr);
}

}  // namespace
}  // namespace murvane
