/*
 * Builds MP4 files in memory from atoms and checks what ReadMp4Tags puts into a TrackInfo. Each
 * test wraps item atoms in a moov with the format_bytes helpers. It reads them from a MemorySource
 * using the ID3v1 genre names and a GB18030 legacy converter, then compares fields. The cases
 * cover text, number and picture items, 64-bit and size-0 atom sizes, a meta atom without its
 * version field, and sizes that claim more or less than their atom holds.
 */
#include "tags/mp4_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "format_bytes.h"
#include "kept_record.h"
#include "platform/memory_source.h"
#include "tags/id3v1_reader.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::Atom;
using testing::ByteBuilder;
using testing::DataAtom;
using testing::Hex;
using testing::Kept;
using testing::Moov;

// Type codes written into each data atom; the UTF-8 and UTF-16 cases show that the reader decodes
// text differently by them.
constexpr std::uint32_t kUtf8 = 1;
constexpr std::uint32_t kUtf16 = 2;
constexpr std::uint32_t kImplicit = 0;
constexpr std::uint32_t kPng = 14;

// Most whole-file cases start with this, but the cases that read a bare moov show the reader finds
// tags without it.
const std::string kFtyp = Atom("ftyp", "M4A \0\0\0\0M4A mp42");

// Builds one ilst item: an atom named by type around a single data atom, as in Item("covr", kPng,
// "PNG") for the picture.
std::string Item(const std::string& type, std::uint32_t dataType, const std::string& value) {
    return Atom(type, DataAtom(dataType, value));
}

std::string Title(const std::string& title) {
    return Item("\xA9nam", kUtf8, title);
}

class Mp4ReaderTest : public ::testing::Test {
  protected:
    // Reads into the caller's record and returns the reader's result, so a test can check that a
    // failed read leaves the record as it was; the overload below starts from an empty record and
    // drops the result.
    bool Read(const std::string& bytes, TrackInfo& info) {
        MemorySource source(AsBytes(bytes));
        return ReadMp4Tags(source, info, genres_, legacyText_);
    }
    TrackInfo Read(const std::string& bytes) {
        TrackInfo info;
        Read(bytes, info);
        return info;
    }
    const std::vector<Text> genres_ = MakeId3v1GenreNames();
    LegacyTextConverter legacyText_{"GB18030"};
};

TEST_F(Mp4ReaderTest, ItemsFillTheirFields) {
    // Names where a hex digit follows \xA9 are split into two literals, because a hex escape would
    // otherwise take the following a, b, c, d or e as more digits.
    const std::string items = Title("T") +
                              Item(
                                  "\xA9"
                                  "ART",
                                  kUtf8, "A") +
                              Item(
                                  "\xA9"
                                  "alb",
                                  kUtf8, "B") +
                              Item(
                                  "\xA9"
                                  "day",
                                  kUtf8, "1977") +
                              Item("\xA9gen", kUtf8, "G") +
                              Item(
                                  "\xA9"
                                  "cmt",
                                  kUtf8, "C") +
                              Item("\xA9wrt", kUtf8, "\xCE\xCC\xC7\xE5\xCF\xAA") +
                              Item("covr", kPng, "PNG") + Item("----", kUtf8, "not read");
    const TrackInfo info = Read(kFtyp + Moov(items) + Atom("mdat", "audio"));
    EXPECT_EQ(info.title, "T");
    EXPECT_EQ(info.artist, "A");
    EXPECT_EQ(info.album, "B");
    EXPECT_EQ(info.year, "1977");
    EXPECT_EQ(info.genre, "G");
    EXPECT_EQ(info.comment, "C");
    EXPECT_EQ(info.composer, "翁清溪");  // GBK bytes where UTF-8 was declared
    EXPECT_EQ(info.picture, (std::vector<unsigned char>{'P', 'N', 'G'}));
}

// A trkn value holds two zero bytes, the track and the total as 16-bit numbers, then padding: 0003
// and 000C give "3/12", a total of 0 drops the slash, and a track of 0 gives nothing. A gnre value
// is the genre index plus one, so 0001 is Blues, while 0000, FFFF and an empty value give no
// genre.
TEST_F(Mp4ReaderTest, TrackNumbersAndGenreNumbers) {
    const struct {
        std::string item;
        Text track;
        Text genre;
    } cases[] = {
        {Item("trkn", kImplicit, Hex("0000 0003 000C 0000")), "3/12", ""},
        {Item("trkn", kImplicit, Hex("0000 0007 0000 0000")), "7", ""},
        {Item("trkn", kImplicit, Hex("0000 0000 0000 0000")), "", ""},
        {Item("trkn", kImplicit, Hex("0000 0009")), "9", ""},  // short: the total is missing
        {Item("gnre", kImplicit, Hex("000E")), "", "Pop"},     // 13 + 1
        {Item("gnre", kImplicit, Hex("0001")), "", "Blues"},
        {Item("gnre", kImplicit, Hex("0000")), "", ""},
        {Item("gnre", kImplicit, Hex("FFFF")), "", ""},
        {Item("gnre", kImplicit, Hex("")), "", ""},
    };
    for (const auto& c : cases) {
        const TrackInfo info = Read(Moov(c.item));
        EXPECT_EQ(info.track, c.track);
        EXPECT_EQ(info.genre, c.genre);
    }
}

TEST_F(Mp4ReaderTest, Utf16TextsAreReadAsWell) {
    EXPECT_EQ(Read(Moov(Item("\xA9nam", kUtf16, Hex("6708 4EAE")))).title, "月亮");
}

TEST_F(Mp4ReaderTest, MoovIsFoundWhereverItLies) {
    const std::string moov = Moov(Title("T"));
    const std::string mdat = Atom("mdat", std::string(300, 'a'));
    // 64-bit sizes, for mdat as a large file has it and for moov itself.
    const std::string largeMdat =
        ByteBuilder().BigEndian(1, 4).Raw("mdat").BigEndian(16 + 300, 8).Fill(300, 'a').Bytes();
    // Size field 1 means an 8-byte size follows the type; that size counts the 8 extra header
    // bytes, and the body is the old moov without its 8-byte header.
    const std::string largeMoov = ByteBuilder()
                                      .BigEndian(1, 4)
                                      .Raw("moov")
                                      .BigEndian(moov.size() + 8, 8)
                                      .Raw(moov.substr(8))
                                      .Bytes();
    // Size 0: the atom runs to the end of the file.
    const std::string lastMoov = ByteBuilder().BigEndian(0, 4).Raw(moov.substr(4)).Bytes();
    // Moov lies before or after mdat, so the reader must skip mdat by its 32-bit or 64-bit size,
    // or take a size-0 moov to the end of the file.
    for (const std::string& bytes :
         {kFtyp + moov + mdat, kFtyp + mdat + moov, kFtyp + largeMdat + moov,
          kFtyp + mdat + largeMoov, kFtyp + mdat + lastMoov}) {
        EXPECT_EQ(Read(bytes).title, "T");
    }
    // An mdat of size 0 hides whatever follows it.
    const std::string openMdat = ByteBuilder().BigEndian(0, 4).Raw("mdat").Bytes();
    // Comparing against Kept() after the false result shows that no field was touched.
    TrackInfo info = Kept();
    EXPECT_FALSE(Read(kFtyp + openMdat + moov, info));
    EXPECT_EQ(info, Kept());
}

TEST_F(Mp4ReaderTest, QuickTimeMetaWithoutVersion) {
    // Both hdlr and ilst follow meta's header directly, with no 4-byte version and flags, and the
    // title is still found under moov, udta and meta.
    const std::string meta =
        Atom("meta", Atom("hdlr", std::string(25, 0)) + Atom("ilst", Title("T")));
    EXPECT_EQ(Read(Atom("moov", Atom("udta", meta))).title, "T");
}

TEST_F(Mp4ReaderTest, DamagedSizesStayInsideTheirParents) {
    // The title's data claims 1000 bytes; the next item's bytes stay out of it.
    std::string title = Title("In");
    // Offset 8 is the size field of the data atom, just past the item's own 8-byte header.
    title.replace(8, 4, ByteBuilder().BigEndian(1000, 4).Bytes());
    const TrackInfo clamped = Read(Moov(title + Item("\xA9"
                                                     "alb",
                                                     kUtf8, "Out")));
    EXPECT_EQ(clamped.title, "In");
    EXPECT_EQ(clamped.album, "Out");
    // Sizes below the header end the walk of their parent; a 64-bit size past the file is cut.
    for (const std::uint64_t size : {2, 7}) {
        std::string bytes = Moov(Title("T"));
        bytes.replace(0, 4, ByteBuilder().BigEndian(size, 4).Bytes());
        TrackInfo info = Kept();
        EXPECT_FALSE(Read(bytes, info)) << size;
    }
    const std::string huge = ByteBuilder()
                                 .BigEndian(1, 4)
                                 .Raw("moov")
                                 .BigEndian(0xFFFFFFFFFFFFFFF0u, 8)
                                 .Raw(Moov(Title("T")).substr(8))
                                 .Bytes();
    EXPECT_EQ(Read(huge).title, "T");
    const std::string whole = kFtyp + Moov(Title("T") + Item("covr", kPng, "PNG"));
    // Every shorter prefix is read with no expectation on the result; each read only has to
    // return.
    for (std::size_t size = 0; size < whole.size(); ++size) Read(whole.substr(0, size));
}

}  // namespace
}  // namespace murvane
