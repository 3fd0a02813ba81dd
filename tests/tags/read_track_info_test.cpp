/*
 * Checks ReadTrackInfo, which picks a reader from the last three characters of the file name and,
 * for MP3 names, combines an ID3v2 tag with an ID3v1 block. Small ID3v2, ID3v1 and ASF images are
 * built in memory and read through a MemorySource. A temporary directory holds the same bytes as
 * real files, to compare the path overload and to try paths that cannot be read.
 */
#include "tags/read_track_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/memory_source.h"
#include "support/bytes.h"
#include "support/temp_dir.h"
#include "tags/asf_reader.h"
#include "tags/id3v1_reader.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::ByteBuilder;
using testing::Hex;
using testing::TempDir;

// The tag size is written as four 7-bit groups, high group first, so 200 bytes of frames give 0,
// 0, 1 and 72.
std::string Id3v2(const std::string& frames) {
    ByteBuilder tag;
    tag.Raw("ID3").Raw(Hex("03 00 00"));
    for (int shift = 21; shift >= 0; shift -= 7) tag.BigEndian((frames.size() >> shift) & 0x7F, 1);
    return tag.Raw(frames).Bytes();
}

// The size counts the text plus one byte for its encoding; the three zeros are two flag bytes and
// that encoding byte.
std::string Frame(const std::string& id, const std::string& text) {
    return ByteBuilder().Raw(id).BigEndian(text.size() + 1, 4).Zeros(3).Raw(text).Bytes();
}

// Lays out the 128-byte block. The title is padded to 30 bytes after "TAG", and the artist and
// following fields fill up to byte 125. Then come a zero, track 5 and genre 17, which the tests
// read back as "5" and "Rock".
std::string Id3v1(const std::string& title, const std::string& artist) {
    std::string block = "TAG" + title;
    block.resize(33, '\0');
    block += artist;
    block.resize(125, '\0');
    return block + Hex("00 05 11");
}

// Bytes placed between the tags that hold no tag themselves; read alone, they give an empty
// record.
const std::string kAudio = Hex("FFFB 9064") + std::string(100, 'U');

// An ASF header whose only text is the UTF-16 title "So" plus a two-byte terminator; it is read
// under a .wma name and gives nothing under .mp3.
const std::string kAsf = ByteBuilder()
                             .Raw(Hex("3026B2758E66CF11A6D900AA0062CE6C 4600000000000000"))
                             .Raw(Hex("01000000 0102"))
                             .Raw(Hex("3326B2758E66CF11A6D900AA0062CE6C 2800000000000000"))
                             .Raw(Hex("0600 0000 0000 0000 0000"))
                             .Utf16(u"So")
                             .Zeros(2)
                             .Bytes();

class ReadTrackInfoTest : public ::testing::Test {
  protected:
    TrackInfo Read(const std::string& name, const std::string& bytes) const {
        MemorySource source(AsBytes(bytes));
        return ReadTrackInfo(name, source, tables_);
    }
    TempDir dir_;
    const std::vector<Text> genres_ = MakeId3v1GenreNames();
    const std::vector<Text> attributes_ = MakeWmaAttributeNames();
    LegacyTextConverter legacyText_{"GB18030"};
    // Declared after the three tables it is built from, because members are constructed in
    // declaration order.
    const TagTables tables_{genres_, attributes_, legacyText_};
};

TEST_F(ReadTrackInfoTest, KindIsTheLastThreeCharactersInAnyCase) {
    const std::string tagged = Id3v2(Frame("TIT2", "Song"));
    for (const char* name : {"song.mp3", "song.Mp3", "SONG.MP3", "xmp3", "mp3"}) {
        EXPECT_EQ(Read(name, tagged).title, "Song") << name;
    }
    // A longer suffix, a shorter ending or another kind does not reach the ID3v2 reader, so the
    // record stays empty.
    for (const char* name : {"song.mp3.bak", "song.mp", "song.ogg", "song.mp4"}) {
        EXPECT_EQ(Read(name, tagged), TrackInfo{}) << name;
    }
}

TEST_F(ReadTrackInfoTest, WmaFilesGoToTheAsfReader) {
    EXPECT_EQ(Read("song.WmA", kAsf).title, "So");
    EXPECT_EQ(Read("song.mp3", kAsf), TrackInfo{});
    // An ID3v2 tag in a file named .wma is not looked at.
    EXPECT_EQ(Read("song.wma", Id3v2(Frame("TIT2", "Song"))), TrackInfo{});
}

TEST_F(ReadTrackInfoTest, Id3v2TitleKeepsId3v1Away) {
    // Because ID3v2 supplies a title, the ID3v1 block is never applied, and its artist and genre
    // stay unread.
    const TrackInfo info =
        Read("a.mp3", Id3v2(Frame("TIT2", "V2 Title")) + kAudio + Id3v1("V1 Title", "V1 Artist"));
    EXPECT_EQ(info.title, "V2 Title");
    EXPECT_EQ(info.artist, "");
    EXPECT_EQ(info.genre, "");
}

TEST_F(ReadTrackInfoTest, BlankId3v2TitleIsATitle) {
    const TrackInfo info =
        Read("a.mp3", Id3v2(Frame("TIT2", "  ")) + kAudio + Id3v1("V1 Title", "V1 Artist"));
    EXPECT_EQ(info.title, "  ");
    EXPECT_EQ(info.artist, "");
}

TEST_F(ReadTrackInfoTest, Id3v1FillsInWhenId3v2HasNoTitle) {
    const TrackInfo info =
        Read("a.mp3", Id3v2(Frame("TPE1", "V2 Artist") + Frame("TCOP", "V2 Rights")) + kAudio +
                          Id3v1("V1 Title", "   "));
    EXPECT_EQ(info.title, "V1 Title");
    EXPECT_EQ(info.artist, "");  // ID3v1 replaces what it supplies, empty values included
    // Fields that ID3v1 has no place for keep their ID3v2 values.
    EXPECT_EQ(info.rights, "V2 Rights");
    EXPECT_EQ(info.track, "5");
    EXPECT_EQ(info.genre, "Rock");
}

TEST_F(ReadTrackInfoTest, EmptyId3v2TitleWithoutId3v1StaysEmpty) {
    const TrackInfo info =
        Read("a.mp3", Id3v2(Frame("TIT2", "") + Frame("TPE1", "Artist")) + kAudio);
    EXPECT_EQ(info.title, "");
    EXPECT_EQ(info.artist, "Artist");
}

TEST_F(ReadTrackInfoTest, Id3v1AloneIsRead) {
    EXPECT_EQ(Read("a.mp3", kAudio + Id3v1("V1 Title", "V1 Artist")).artist, "V1 Artist");
}

TEST_F(ReadTrackInfoTest, Id3v1OfAShortFileIsReadFromItsStartAfterId3v2Looked) {
    // Shorter than an ID3v1 block: the look for an ID3v2 header has moved on from the start,
    // where the block is read.
    const TrackInfo info = Read("a.mp3", Id3v1("Short", "").substr(0, 100));
    EXPECT_EQ(info.title, "Short");
}

TEST_F(ReadTrackInfoTest, AFileGivesWhatItsBytesGive) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"both.mp3", Id3v2(Frame("TPE1", "V2 Artist")) + kAudio + Id3v1("V1 Title", "V1")},
        {"v2.mp3", Id3v2(Frame("TIT2", "V2 Title")) + kAudio + Id3v1("V1 Title", "V1")},
        {"short.mp3", Id3v1("Short", "").substr(0, 100)},
        {"song.wma", kAsf},
    };
    // The path overload must give the same record as the in-memory read, and every case must have
    // a title, so both routes find the tag.
    for (const auto& c : cases) {
        const TrackInfo fromFile = ReadTrackInfo(dir_.Write(c.name, c.bytes), tables_);
        EXPECT_EQ(fromFile, Read(c.name, c.bytes)) << c.name;
        EXPECT_NE(fromFile.title, "") << c.name;
    }
}

TEST_F(ReadTrackInfoTest, UnreadableFilesGiveAnEmptyRecord) {
    EXPECT_EQ(Read("a.mp3", kAudio), TrackInfo{});
    EXPECT_EQ(Read("b.mp3", ""), TrackInfo{});
    // A missing path and a directory with an MP3 name both come back as an empty record, not as an
    // error.
    EXPECT_EQ(ReadTrackInfo(dir_.Path("missing.mp3").string(), tables_), TrackInfo{});
    EXPECT_EQ(ReadTrackInfo(dir_.MakeDir("folder.mp3"), tables_), TrackInfo{});
    const Text fifo = dir_.Path("pipe.mp3").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadTrackInfo(fifo, tables_), TrackInfo{});  // and does not wait for a writer
}

}  // namespace
}  // namespace murvane
