#include "tags/wav_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "format_bytes.h"
#include "kept_record.h"
#include "platform/memory_source.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::ByteBuilder;
using testing::Id3v2Title;
using testing::Kept;
using testing::RiffChunk;
using testing::Wave;
using namespace std::string_literals;

const std::string kFormat = RiffChunk("fmt ", std::string(16, '\x01'));
const std::string kData = RiffChunk("data", std::string(101, '\x02'));  // odd: padded

std::string Info(const std::string& items) {
    return RiffChunk("LIST", "INFO" + items);
}

class WavReaderTest : public ::testing::Test {
  protected:
    bool Read(const std::string& bytes, TrackInfo& info) {
        MemorySource source(AsBytes(bytes));
        return ReadWavTags(source, info, legacyText_);
    }
    TrackInfo Read(const std::string& bytes) {
        TrackInfo info;
        Read(bytes, info);
        return info;
    }
    LegacyTextConverter legacyText_{"GB18030"};
};

TEST_F(WavReaderTest, InfoTextsFillTheirFields) {
    const TrackInfo info = Read(
        Wave(kFormat + kData +
             Info(RiffChunk("INAM", "T\0"s) + RiffChunk("IART", "\xB5\xCB\xC0\xF6\xBE\xFD\0"s) +
                  RiffChunk("IPRD", "B") + RiffChunk("ICRD", "1977\0"s) +
                  RiffChunk("IGNR", "G\0"s) + RiffChunk("ICMT", "C\0junk"s) +
                  RiffChunk("ITRK", "3\0"s) + RiffChunk("ISFT", "x\0"s))));
    EXPECT_EQ(info.title, "T");
    EXPECT_EQ(info.artist, "邓丽君");
    EXPECT_EQ(info.album, "B");
    EXPECT_EQ(info.year, "1977");
    EXPECT_EQ(info.genre, "G");
    EXPECT_EQ(info.comment, "C");
    EXPECT_EQ(info.track, "3");
    EXPECT_EQ(info.encodedBy, "");
}

TEST_F(WavReaderTest, AnId3ChunkComesBeforeTheInfoTexts) {
    const std::string info =
        Info(RiffChunk("INAM", "Info\0"s) + RiffChunk("IART", "Info artist\0"s));
    for (const char* id : {"id3 ", "ID3 "}) {
        const TrackInfo read =
            Read(Wave(kFormat + info + kData + RiffChunk(id, Id3v2Title("Tag"))));
        EXPECT_EQ(read.title, "Tag") << id;
        EXPECT_EQ(read.artist, "") << id;
    }
    // A chunk that holds no ID3v2 tag leaves the INFO texts to be read.
    EXPECT_EQ(Read(Wave(kFormat + RiffChunk("id3 ", "nothing") + info)).title, "Info");
}

TEST_F(WavReaderTest, TheId3TagIsReadOnlyInsideItsChunk) {
    // The tag claims more than its chunk, and the bytes after the chunk would read as a frame.
    std::string tag = Id3v2Title("Tag");
    tag[9] = 0x7F;
    const std::string frame = ByteBuilder().Raw("TPE1").BigEndian(4, 4).Zeros(3).Raw("Out").Bytes();
    const TrackInfo read = Read(Wave(kFormat + RiffChunk("id3 ", tag) + frame));
    EXPECT_EQ(read.title, "Tag");
    EXPECT_EQ(read.artist, "");
}

TEST_F(WavReaderTest, OtherFilesAreNotRead) {
    for (const std::string& bytes :
         {std::string(), std::string("RIFF\x04\0\0\0AVI "s), Wave("").replace(8, 4, "WAVX")}) {
        TrackInfo info = Kept();
        EXPECT_FALSE(Read(bytes, info));
        EXPECT_EQ(info, Kept());
    }
}

TEST_F(WavReaderTest, DamagedSizesEndAtTheEndOfTheFile) {
    // A data chunk of 0xFFFFFFFF bytes, as a stream writer leaves it: nothing after it counts.
    std::string open = kData;
    open.replace(4, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(Read(Wave(kFormat + open + Info(RiffChunk("INAM", "T")))).title, "");
    // An INFO item past its list is read up to the end of the list.
    std::string item = RiffChunk("INAM", "Cut");
    item.replace(4, 4, "\x00\x01\x00\x00"s);
    EXPECT_EQ(Read(Wave(Info(item) + RiffChunk("junk", "more"))).title, "Cut");
    // An INFO list that claims 4 GB ends with the file, not after a step for every eight bytes
    // it claims.
    std::string list = Info(RiffChunk("INAM", "T"));
    list.replace(4, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(Read(Wave(kFormat + list)).title, "T");
    const std::string whole =
        Wave(kFormat + Info(RiffChunk("INAM", "T")) + RiffChunk("id3 ", Id3v2Title("Tag")));
    for (std::size_t size = 0; size < whole.size(); ++size) Read(whole.substr(0, size));
}

}  // namespace
}  // namespace murvane
