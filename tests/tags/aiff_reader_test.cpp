/*
 * Tests for the AIFF tag reader: each case wraps helper-made IFF chunks in a file, reads it from
 * memory through ReadAiffTags with a GB18030 converter for legacy text, and checks the fields, or
 * for a file that is not taken, the false result and an untouched record.
 */
#include "tags/aiff_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "format_bytes.h"
#include "kept_record.h"
#include "platform/memory_source.h"

namespace murvane {
namespace {

using testing::Aiff;
using testing::AsBytes;
using testing::Id3v2Title;
using testing::IffChunk;
using testing::Kept;
using namespace std::string_literals;

const std::string kCommon = IffChunk("COMM", std::string(18, '\x01'));
const std::string kSound = IffChunk("SSND", std::string(101, '\x02'));  // odd: padded

class AiffReaderTest : public ::testing::Test {
  protected:
    // Returns the reader's result and leaves the record to the caller, so that a case can check
    // that nothing in it was changed.
    bool Read(const std::string& bytes, TrackInfo& info) {
        MemorySource source(AsBytes(bytes));
        return ReadAiffTags(source, info, legacyText_);
    }
    TrackInfo Read(const std::string& bytes) {
        TrackInfo info;
        Read(bytes, info);
        return info;
    }
    LegacyTextConverter legacyText_{"GB18030"};
};

TEST_F(AiffReaderTest, TextChunksFillTheirFields) {
    // The AUTH bytes reach the artist only through the converter; of two NAME or two ANNO chunks,
    // the first one counts.
    const TrackInfo info = Read(Aiff(kCommon + kSound + IffChunk("NAME", "T") +
                                     IffChunk("AUTH", "\xB5\xCB\xC0\xF6\xBE\xFD") +
                                     IffChunk("(c) ", "R") + IffChunk("ANNO", "First") +
                                     IffChunk("ANNO", "Second") + IffChunk("NAME", "Later")));
    EXPECT_EQ(info.title, "T");
    EXPECT_EQ(info.artist, "邓丽君");
    EXPECT_EQ(info.rights, "R");
    EXPECT_EQ(info.comment, "First");
}

TEST_F(AiffReaderTest, AnId3ChunkComesBeforeTheTextChunks) {
    // Both spellings of the chunk id count, and the ID3 tag wins even though the text chunks come
    // before it: the AUTH text is not used.
    for (const char* id : {"ID3 ", "id3 "}) {
        const TrackInfo info =
            Read(Aiff(kCommon + IffChunk("NAME", "Name") + IffChunk("AUTH", "Author") + kSound +
                      IffChunk(id, Id3v2Title("Tag"))));
        EXPECT_EQ(info.title, "Tag") << id;
        EXPECT_EQ(info.artist, "") << id;
    }
    // An ID3 chunk that holds no valid tag leaves the text chunks in use.
    EXPECT_EQ(Read(Aiff(IffChunk("ID3 ", "nothing") + IffChunk("NAME", "Name"))).title, "Name");
}

TEST_F(AiffReaderTest, AifcIsReadAndOtherFilesAreNot) {
    std::string aifc = Aiff(IffChunk("NAME", "T"));
    // Bytes 8 to 11 are the form type, after the FORM id and its size.
    aifc.replace(8, 4, "AIFC");
    EXPECT_EQ(Read(aifc).title, "T");
    std::string other = aifc;
    other.replace(8, 4, "8SVX");
    for (const std::string& bytes : {other, std::string("FORM"), std::string()}) {
        TrackInfo info = Kept();
        EXPECT_FALSE(Read(bytes, info));
        EXPECT_EQ(info, Kept());
    }
}

TEST_F(AiffReaderTest, DamagedSizesEndAtTheEndOfTheFile) {
    std::string name = IffChunk("NAME", "Cut");
    // The big-endian chunk size becomes 0x7FFFFFFF, far past the file; the text is still read up
    // to the file's end.
    name.replace(4, 4, "\x7F\xFF\xFF\xFF");
    EXPECT_EQ(Read(Aiff(kCommon + name)).title, "Cut");
    const std::string whole =
        Aiff(kCommon + IffChunk("NAME", "T") + IffChunk("ID3 ", Id3v2Title("Tag")));
    // Every prefix of a valid file is read; only that each read returns is checked.
    for (std::size_t size = 0; size < whole.size(); ++size) Read(whole.substr(0, size));
}

}  // namespace
}  // namespace murvane
