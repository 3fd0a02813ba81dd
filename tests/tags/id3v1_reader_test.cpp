/*
 * Tests the ID3v1 reader by appending a 128-byte block to a run of audio-like bytes and reading it
 * from an in-memory source. Block lays out the fixed-width fields in the order the reader expects.
 * The fixture's two Read overloads either keep the caller's TrackInfo, so tests can see which
 * fields get replaced, or start from an empty one and require success. The cases cover trimming
 * and code-page conversion of text fields, the track and genre bytes, files shorter than a block,
 * and inputs that must leave the record unchanged.
 */
#include "tags/id3v1_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "kept_record.h"
#include "platform/file_reader.h"
#include "platform/memory_source.h"
#include "support/bytes.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::Hex;

using testing::Kept;

// Cuts the text to the width and pads it with zero bytes. For example, "Song" at width 30 gives 4
// letters and 26 zeros, and a 35-character text keeps only its first 30.
std::string Field(const std::string& text, std::size_t length) {
    std::string field = text.substr(0, length);
    field.resize(length, '\0');
    return field;
}

// The fields total 3 + 30 + 30 + 30 + 4 + 28 + 1 + 1 + 1 = 128 bytes. All three single bytes
// default to zero.
struct Block {
    std::string title{}, artist{}, album{}, year{}, comment{};
    unsigned char byte125 = 0, track = 0, genre = 0;

    std::string Bytes() const {
        return "TAG" + Field(title, 30) + Field(artist, 30) + Field(album, 30) + Field(year, 4) +
               Field(comment, 28) + std::string{static_cast<char>(byte125)} +
               std::string{static_cast<char>(track)} + std::string{static_cast<char>(genre)};
    }
};

// Puts the tag 304 bytes into the file rather than at its start.
const std::string kAudio = Hex("FFFB 9064") + std::string(300, 'U');

class Id3v1ReaderTest : public ::testing::Test {
  protected:
    // The reader writes into info in place, so any field it does not set keeps the caller's value.
    bool Read(const std::string& bytes, TrackInfo& info) const {
        MemorySource source(AsBytes(bytes));
        // Readers share one source, so each finds its bytes wherever the last one stopped.
        source.Seek(0, ByteSource::Origin::End);
        return ReadId3v1Tag(source, info, genres_, legacyText_);
    }
    TrackInfo Read(const Block& block) {
        TrackInfo info;
        EXPECT_TRUE(Read(kAudio + block.Bytes(), info));
        return info;
    }
    // Indexed by the genre byte. The reader gets this table by reference rather than building its
    // own.
    const std::vector<Text> genres_ = MakeId3v1GenreNames();
    // Mutable so the const Read can pass it to the reader. Its code page decides how 8-bit field
    // bytes are decoded.
    mutable LegacyTextConverter legacyText_{"GB18030"};
};

TEST_F(Id3v1ReaderTest, ReadsEveryField) {
    const TrackInfo info = Read(Block{"Song", "Artist", "Album", "1999", "Comment", 0, 7, 17});
    EXPECT_EQ(info.title, "Song");
    EXPECT_EQ(info.artist, "Artist");
    EXPECT_EQ(info.album, "Album");
    EXPECT_EQ(info.year, "1999");
    EXPECT_EQ(info.comment, "Comment");
    EXPECT_EQ(info.track, "7");
    EXPECT_EQ(info.genre, "Rock");
}

// Ordinary and full-width spaces are trimmed, but tabs are kept. A zero byte ends the field. Bytes
// that are not valid GB18030 fall back to ISO-8859-1.
TEST_F(Id3v1ReaderTest, TextFieldsEndAtAZeroAndLoseTheirBlanks) {
    const struct {
        std::string field;
        Text expected;
    } cases[] = {
        {"Song", "Song"},
        {"Song" + std::string(26, ' '), "Song"},
        {"  \xE3\x80\x80Song", "Song"},  // full-width space
        {"\tSong\t", "\tSong\t"},
        {std::string(30, ' '), ""},
        {"", ""},
        {Hex("'Ab' 00 'cd'"), "Ab"},
        {Hex("A1A1 D4C2 C1C1 A1A1"), "月亮"},  // GB18030, its full-width spaces trimmed
        {Hex("'Caf' E9 '!'"), "Café!"},        // invalid in GB18030: ISO-8859-1
        {std::string(29, 'x') + Hex("D4C2"), std::string(29, 'x')},  // cut by the width
        {Hex("'Beyonc' E9"), "Beyoncé"},  // ends before the width: nothing was cut
        {std::string(30, 'x'), std::string(30, 'x')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(Block{.title = c.field}).title, c.expected) << c.field;
    }
}

// A field that trims to nothing still overwrites the earlier artist. Rights has no ID3v1 field, so
// it is kept.
TEST_F(Id3v1ReaderTest, EmptyFieldsReplaceEarlierValues) {
    TrackInfo info;
    info.artist = "From ID3v2";
    info.rights = "From ID3v2";
    ASSERT_TRUE(Read(Block{.title = "Song", .artist = "   "}.Bytes(), info));
    EXPECT_EQ(info.artist, "");
    EXPECT_EQ(info.rights, "From ID3v2");
}

// Zero gives "0", not an empty track.
TEST_F(Id3v1ReaderTest, TrackIsTheDecimalByte) {
    for (const int track : {0, 12, 200, 255}) {
        EXPECT_EQ(Read(Block{.track = static_cast<unsigned char>(track)}).track,
                  std::to_string(track));
    }
}

// A nonzero byte 125 neither stretches the 28-byte comment nor stops the track byte from being
// read.
TEST_F(Id3v1ReaderTest, Byte125DoesNotMatter) {
    const TrackInfo info = Read(Block{.comment = std::string(28, 'c'), .byte125 = 'Z', .track = 9});
    EXPECT_EQ(info.comment, std::string(28, 'c'));
    EXPECT_EQ(info.track, "9");
}

// The table holds 148 names, so 147 is the last number that maps to a name. From 148 on, the
// earlier "(13)" is kept.
TEST_F(Id3v1ReaderTest, GenreNumbersBeyondTheTableLeaveTheGenreAlone) {
    const auto genreAfter = [&](unsigned char genre) {
        TrackInfo info;
        info.genre = "(13)";
        EXPECT_TRUE(Read(Block{.genre = genre}.Bytes(), info));
        return info.genre;
    };
    EXPECT_EQ(genreAfter(0), "Blues");
    EXPECT_EQ(genreAfter(17), "Rock");
    EXPECT_EQ(genreAfter(147), "Synthpop");
    EXPECT_EQ(genreAfter(148), "(13)");
    EXPECT_EQ(genreAfter(255), "(13)");
}

TEST_F(Id3v1ReaderTest, ShortFileIsReadFromItsStart) {
    // 100 bytes: the comment gets bytes 97 to 99, track and genre bytes are absent.
    std::string bytes = "TAG" + std::string(94, 'x') + "abc";
    // After the 3-byte marker, the 94 'x's fill title, artist, album and year (30 + 30 + 30 + 4).
    ASSERT_EQ(bytes.size(), 100u);
    TrackInfo info;
    ASSERT_TRUE(Read(bytes, info));
    EXPECT_EQ(info.title, std::string(30, 'x'));
    EXPECT_EQ(info.comment, "abc");
    // The missing track and genre bytes read as zero, which gives "0" and "Blues".
    EXPECT_EQ(info.track, "0");
    EXPECT_EQ(info.genre, "Blues");
}

TEST_F(Id3v1ReaderTest, WithoutTheMarkerNothingChanges) {
    TrackInfo info = Kept();
    // Each failing input must leave every field of the Kept record as it was, which the last check
    // confirms.
    EXPECT_FALSE(Read(std::string(100, 'x'), info));
    EXPECT_FALSE(Read("", info));
    // The extra byte puts "TAG" 129 bytes from the end instead of 128.
    EXPECT_FALSE(Read(Block{.title = "Song"}.Bytes() + "x", info));  // not at the very end
    // The marker must match case exactly.
    EXPECT_FALSE(Read("tag" + Block{}.Bytes().substr(3), info));
    FileReader unopened;
    EXPECT_FALSE(ReadId3v1Tag(unopened, info, genres_, legacyText_));
    EXPECT_EQ(info, Kept());
}

TEST(MakeId3v1GenreNames, NamesTheStandardNumbers) {
    const std::vector<Text> names = MakeId3v1GenreNames();
    // 148 names, numbered 0 to 147.
    ASSERT_EQ(names.size(), 148u);
    EXPECT_EQ(names[0], "Blues");
    EXPECT_EQ(names[79], "Hard Rock");
    EXPECT_EQ(names[80], "Folk");
    EXPECT_EQ(names[125], "Dance Hall");
    EXPECT_EQ(names[147], "Synthpop");
    for (const Text& name : names) EXPECT_FALSE(name.empty());
}

}  // namespace
}  // namespace murvane
