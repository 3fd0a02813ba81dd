/*
 * Tests for the APE tag reader: each file is audio filler plus a tag built by helpers, read from
 * memory through ReadApeTag with a GB18030 converter, and checked field by field or, when no tag
 * is found, for a false result and an untouched record.
 */
#include "tags/ape_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "format_bytes.h"
#include "kept_record.h"
#include "platform/memory_source.h"

namespace murvane {
namespace {

using testing::ApeBlock;
using testing::ApeItem;
using testing::ApeTag;
using testing::AsBytes;
using testing::ByteBuilder;
using testing::Kept;
using namespace std::string_literals;

// Item flags with the type set to binary and to external locator, where APEv2 places the type
// bits.
constexpr std::uint32_t kBinary = 2;
constexpr std::uint32_t kLocator = 4;

const std::string kAudio = "MAC " + std::string(96, '\x01');
const std::string kGbkArtist = "\xB5\xCB\xC0\xF6\xBE\xFD";

// A 128-byte block shaped like an ID3v1 tag, which some cases put after the APE tag.
std::string Id3v1Block() {
    return "TAG" + std::string(125, 'x');
}

class ApeReaderTest : public ::testing::Test {
  protected:
    bool Read(const std::string& bytes, TrackInfo& info) {
        MemorySource source(AsBytes(bytes));
        return ReadApeTag(source, info, legacyText_);
    }
    TrackInfo Read(const std::string& bytes) {
        TrackInfo info;
        Read(bytes, info);
        return info;
    }
    LegacyTextConverter legacyText_{"GB18030"};
};

TEST_F(ApeReaderTest, ItemsFillTheirFieldsWhateverTheKeysCase) {
    // Keys come in mixed case; the album holds two values split by a zero byte, and the binary
    // cover item holds a file name, a zero byte and then the image.
    const std::string tag = ApeTag({
        ApeItem("title", "T"),
        ApeItem("ARTIST", kGbkArtist),
        ApeItem("Album", "B1\0B2"s),
        ApeItem("Year", "1977"),
        ApeItem("Track", "3/12"),
        ApeItem("Genre", "G"),
        ApeItem("Comment", "C"),
        ApeItem("Composer", "W"),
        ApeItem("Lyrics", "not read"),
        ApeItem("Cover Art (Front)", "front.png\0PNG"s, kBinary),
    });
    const TrackInfo info = Read(kAudio + tag);
    EXPECT_EQ(info.title, "T");
    EXPECT_EQ(info.artist, "邓丽君");
    EXPECT_EQ(info.album, "B1");  // the first of two values
    EXPECT_EQ(info.year, "1977");
    EXPECT_EQ(info.track, "3/12");
    EXPECT_EQ(info.genre, "G");
    EXPECT_EQ(info.comment, "C");
    EXPECT_EQ(info.composer, "W");
    EXPECT_EQ(info.lyrics, "");
    // The picture is only what follows the file name's zero byte.
    EXPECT_EQ(info.picture, (std::vector<unsigned char>{'P', 'N', 'G'}));
}

TEST_F(ApeReaderTest, TheTagIsFoundAtTheEndBeforeId3v1OrAtTheStart) {
    const std::string items = ApeItem("Title", "T");
    // Version 1000 marks APEv1; the last case writes a header with no footer, so the tag has to be
    // found from the start of the file.
    const struct {
        const char* where;
        std::string bytes;
    } cases[] = {
        {"footer at the end", kAudio + ApeTag({items})},
        {"header and footer", kAudio + ApeTag({items}, true)},
        {"before an ID3v1 block", kAudio + ApeTag({items}) + Id3v1Block()},
        {"APEv1", kAudio + ApeTag({items}, false, 1000) + Id3v1Block()},
        {"header at the start", ApeTag({items}, true) + kAudio},
        {"header alone at the start",
         ApeBlock(2000, items.size(), 1, 0xE0000000u) + items + kAudio},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.bytes).title, "T") << c.where;
}

TEST_F(ApeReaderTest, FilesWithoutATagAreNotRead) {
    // Audio alone, audio with only an ID3v1 block, a bare APETAGEX preamble and an empty file.
    for (const std::string& bytes :
         {kAudio, kAudio + Id3v1Block(), std::string("APETAGEX"), std::string()}) {
        TrackInfo info = Kept();
        EXPECT_FALSE(Read(bytes, info));
        EXPECT_EQ(info, Kept());
    }
}

TEST_F(ApeReaderTest, OnlyTextItemsGiveTexts) {
    const TrackInfo info =
        Read(kAudio + ApeTag({ApeItem("Title", "binary", kBinary),
                              ApeItem("Artist", "link", kLocator), ApeItem("Album", "B")}));
    EXPECT_EQ(info.title, "");
    EXPECT_EQ(info.artist, "");
    EXPECT_EQ(info.album, "B");
    // APEv1 has no item kinds: every item is text.
    EXPECT_EQ(Read(kAudio + ApeTag({ApeItem("Title", "T", kBinary)}, false, 1000)).title, "T");
}

TEST_F(ApeReaderTest, DamagedSizesAndCountsEndWithTheTag) {
    // A count of 2^32 - 1 with one item.
    std::string counted = ApeTag({ApeItem("Title", "T")});
    // In the 32-byte APEv2 footer the item count starts 16 bytes before its end and the tag size
    // 20 bytes before it.
    counted.replace(counted.size() - 16, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(Read(kAudio + counted).title, "T");
    // A value that claims more than the tag: read up to the footer, not into it.
    std::string longValue = ApeItem("Title", "Cut");
    // An item's value size is its first four bytes, little-endian: 0x7FFFFFF0 here.
    longValue.replace(0, 4, "\xF0\xFF\xFF\x7F");
    EXPECT_EQ(Read(kAudio + ApeTag({longValue})).title, "Cut");
    // A tag size larger than the file, or smaller than the footer: no tag.
    for (const std::uint32_t size : {0xFFFFFFF0u, 16u}) {
        std::string tag = ApeTag({ApeItem("Title", "T")});
        tag.replace(tag.size() - 20, 4, ByteBuilder().LittleEndian(size, 4).Bytes());
        // Only the result is checked; each read goes into a fresh record.
        EXPECT_FALSE(Read(kAudio + tag, *std::make_unique<TrackInfo>())) << size;
    }
    // A key without its zero byte ends the walk.
    EXPECT_EQ(
        Read(kAudio + ApeTag({ByteBuilder().LittleEndian(1, 4).Zeros(4).Fill(300, 'k').Bytes(),
                              ApeItem("Title", "T")}))
            .title,
        "");
    const std::string whole = ApeTag({ApeItem("Title", "T")}, true) + kAudio;
    // Every prefix of a file whose tag comes first is read; only that each read returns is
    // checked.
    for (std::size_t size = 0; size < whole.size(); ++size) Read(whole.substr(0, size));
}

}  // namespace
}  // namespace murvane
