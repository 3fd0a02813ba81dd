/*
 * Tests for the ASF header reader. Helpers assemble the header object from its parts, each object
 * a 16-byte id, an 8-byte little-endian size counting those 24 bytes, then a payload, and
 * ReadWmaHeader reads them from a MemorySource with the names MakeWmaAttributeNames lists. Cases
 * cover the content description strings, attributes mapped by name to fields, the codec
 * description split into bitrate, sample rate and channels, and the duration from the file
 * properties. The rest check that damaged sizes and counts neither read past the file nor reserve
 * more memory than it holds.
 */
#include "tags/asf_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kept_record.h"
#include "platform/file_reader.h"
#include "platform/memory_source.h"
#include "support/address_space_limit.h"
#include "support/bytes.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::ByteBuilder;
using testing::Hex;

using testing::Kept;

// The reader tells objects apart by these 16 id bytes alone.
const std::string kHeaderId = Hex("3026B275 8E66 CF11 A6D9 00AA0062CE6C");
const std::string kContentDescriptionId = Hex("3326B275 8E66 CF11 A6D9 00AA0062CE6C");
const std::string kExtendedContentId = Hex("40A4D0D2 07E3 D211 97F0 00A0C95EA850");
const std::string kCodecListId = Hex("4052D186 1D31 D011 A3A4 00A0C90348F6");
const std::string kFilePropertiesId = Hex("A1DCAB8C 47A9 CF11 8EE4 00C00C205365");
const std::string kStreamPropertiesId = Hex("9107DCB7 B7A9 CF11 8EE6 00C00C205365");

// Descriptor value types; the reader heeds them only for number slots.
constexpr unsigned kString = 0;
constexpr unsigned kBytes = 1;
constexpr unsigned kDword = 3;

// UTF-16LE followed by a two-byte zero terminator.
std::string Wide(std::u16string_view text) {
    return ByteBuilder().Utf16(text).Zeros(2).Bytes();
}

// The size counts the 24 bytes of id and size: a five-byte payload gives 29.
std::string Object(const std::string& id, const std::string& payload) {
    return ByteBuilder().Raw(id).LittleEndian(24 + payload.size(), 8).Raw(payload).Bytes();
}

// Id, total size (30 bytes of its own fields plus the objects), a four-byte object count and two
// more bytes; the count is a parameter so that a case can announce more objects than there are.
std::string Header(const std::vector<std::string>& objects, std::uint64_t count) {
    ByteBuilder body;
    for (const std::string& object : objects) body.Raw(object);
    return ByteBuilder()
        .Raw(kHeaderId)
        .LittleEndian(30 + body.Size(), 8)
        .LittleEndian(count, 4)
        .Raw(Hex("0102"))
        .Raw(body.Bytes())
        .Bytes();
}

std::string Header(const std::vector<std::string>& objects) {
    return Header(objects, objects.size());
}

std::string ContentDescription(const std::vector<std::string>& strings) {
    // Title, author, rights notice, description and rating; those not given are empty.
    ByteBuilder lengths;
    ByteBuilder values;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string value = i < strings.size() ? strings[i] : std::string();
        lengths.LittleEndian(value.size(), 2);
        values.Raw(value);
    }
    return Object(kContentDescriptionId, lengths.Bytes() + values.Bytes());
}

// Both lengths count bytes, the name's terminator included, unlike the codec list, which counts
// UTF-16 units.
std::string Descriptor(std::u16string_view name, unsigned type, const std::string& value) {
    const std::string wideName = Wide(name);
    return ByteBuilder()
        .LittleEndian(wideName.size(), 2)
        .Raw(wideName)
        .LittleEndian(type, 2)
        .LittleEndian(value.size(), 2)
        .Raw(value)
        .Bytes();
}

std::string Dword(std::uint32_t value) {
    return ByteBuilder().LittleEndian(value, 4).Bytes();
}

std::string ExtendedContent(const std::vector<std::string>& descriptors) {
    ByteBuilder payload;
    payload.LittleEndian(descriptors.size(), 2);
    for (const std::string& descriptor : descriptors) payload.Raw(descriptor);
    return Object(kExtendedContentId, payload.Bytes());
}

// One type byte, a four-byte data size, MIME type and description as terminated UTF-16, then the
// image; `declaredSize` may disagree with the image.
std::string PictureValue(const std::string& image, std::uint32_t declaredSize) {
    return ByteBuilder()
        .Raw(Hex("03"))
        .LittleEndian(declaredSize, 4)
        .Raw(Wide(u"image/png"))
        .Raw(Wide(u"Front"))
        .Raw(image)
        .Bytes();
}

// After a 16-byte reserved field and a count of one: entry type, then name and description, each
// with a length in UTF-16 units including the terminator, then two bytes of codec information.
std::string CodecList(std::u16string_view name, std::u16string_view description) {
    return Object(kCodecListId, ByteBuilder()
                                    .Zeros(16)
                                    .LittleEndian(1, 4)
                                    .LittleEndian(2, 2)
                                    .LittleEndian(name.size() + 1, 2)
                                    .Raw(Wide(name))
                                    .LittleEndian(description.size() + 1, 2)
                                    .Raw(Wide(description))
                                    .LittleEndian(2, 2)
                                    .Raw(Hex("6101"))
                                    .Bytes());
}

// Play and send duration both take `playDuration` in 100-ns units and the preroll is in
// milliseconds; the other fields stay fixed.
std::string FileProperties(std::uint64_t playDuration, std::uint64_t preroll, std::uint32_t flags) {
    return Object(kFilePropertiesId, ByteBuilder()
                                         .Zeros(40)
                                         .LittleEndian(playDuration, 8)
                                         .LittleEndian(playDuration, 8)
                                         .LittleEndian(preroll, 8)
                                         .LittleEndian(flags, 4)
                                         .LittleEndian(3200, 4)
                                         .LittleEndian(3200, 4)
                                         .LittleEndian(128000, 4)
                                         .Bytes());
}

class AsfReaderTest : public ::testing::Test {
  protected:
    bool ReadBytes(const std::string& bytes, TrackInfo& info) const {
        MemorySource source(AsBytes(bytes));
        // Readers share one source, so each finds its bytes wherever the last one stopped.
        source.Seek(0, ByteSource::Origin::End);
        return ReadWmaHeader(source, info, names_);
    }
    // Checks the result flag against `expected` as well.
    TrackInfo Read(const std::string& bytes, bool expected = true) const {
        TrackInfo info;
        EXPECT_EQ(ReadBytes(bytes, info), expected);
        return info;
    }
    // The order of these names decides which field each attribute fills.
    const std::vector<Text> names_ = MakeWmaAttributeNames();
};

TEST_F(AsfReaderTest, FilesWithoutTheHeaderIdentifierAreNotRead) {
    TrackInfo info = Kept();
    // An empty file, one byte short of the id, and a valid header shifted by one byte; none of
    // them, nor an unopened FileReader, may change the record.
    for (const std::string& bytes : {std::string(), kHeaderId.substr(0, 15),
                                     Hex("00") + Header({ContentDescription({Wide(u"T")})})}) {
        EXPECT_FALSE(ReadBytes(bytes, info));
    }
    FileReader unopened;
    EXPECT_FALSE(ReadWmaHeader(unopened, info, names_));
    EXPECT_EQ(info, Kept());
}

TEST_F(AsfReaderTest, HeaderWithoutKnownObjectsFillsNothing) {
    // A header with no objects, one unknown object, or only the id is still read, yet fills
    // nothing.
    EXPECT_EQ(Read(Header({})), TrackInfo{});
    EXPECT_EQ(Read(Header({Object(kStreamPropertiesId, std::string(50, 'x'))})), TrackInfo{});
    EXPECT_EQ(Read(kHeaderId), TrackInfo{});  // the header's own fields are missing
}

TEST_F(AsfReaderTest, ContentDescriptionGivesTitleAuthorRightsAndDescription) {
    const TrackInfo info = Read(Header({ContentDescription(
        {Wide(u"Title"), Wide(u"Author"), Wide(u"Rights"), Wide(u"Description"), Wide(u"R")})}));
    EXPECT_EQ(info.title, "Title");
    EXPECT_EQ(info.artist, "Author");
    EXPECT_EQ(info.rights, "Rights");
    EXPECT_EQ(info.comment, "Description");
}

TEST_F(AsfReaderTest, EmptyContentDescriptionStringsLeaveTheirFields) {
    // Zero lengths leave the title as it was instead of clearing it.
    const std::string bytes = Header({ContentDescription({"", Wide(u"Author"), "", ""})});
    TrackInfo info = Kept();
    ASSERT_TRUE(ReadBytes(bytes, info));
    EXPECT_EQ(info.title, "kept");
    EXPECT_EQ(info.artist, "Author");
}

TEST_F(AsfReaderTest, LongStringsUseTheWholeSixteenBitLength) {
    // With its terminator the title takes 302 bytes, more than one byte can count, so both length
    // bytes matter.
    const std::u16string title(150, u'中');  // 300 bytes
    const TrackInfo info = Read(Header({ContentDescription({Wide(title), Wide(u"A")})}));
    Text expected;
    for (int i = 0; i < 150; ++i) expected += "中";
    EXPECT_EQ(info.title, expected);
    EXPECT_EQ(info.artist, "A");
}

TEST_F(AsfReaderTest, AttributesFillTheirSlotsFields) {
    // WM/Track goes to extra2, WM/Publisher to extra1 and WM/TrackNumber to track; DWORD values
    // come out as decimal text, and the picture keeps only the bytes after its MIME type and
    // description.
    const TrackInfo info = Read(Header({ExtendedContent({
        Descriptor(u"WM/AlbumTitle", kString, Wide(u"Album")),
        Descriptor(u"WM/EncodedBy", kString, Wide(u"Encoder")),
        Descriptor(u"WM/Genre", kString, Wide(u"Jazz")),
        Descriptor(u"WM/Lyrics", kString, Wide(u"Words")),
        Descriptor(u"WM/Track", kDword, Dword(4)),
        Descriptor(u"WM/Year", kString, Wide(u"2011")),
        Descriptor(u"WM/AuthorURL", kString, Wide(u"http://x/")),
        Descriptor(u"WM/Composer", kString, Wide(u"Composer")),
        Descriptor(u"WM/Publisher", kString, Wide(u"Label")),
        Descriptor(u"WM/TrackNumber", kDword, Dword(300)),
        Descriptor(u"WM/Picture", kBytes, PictureValue("IMAGE", 5)),
    })}));
    EXPECT_EQ(info.album, "Album");
    EXPECT_EQ(info.encodedBy, "Encoder");
    EXPECT_EQ(info.genre, "Jazz");
    EXPECT_EQ(info.lyrics, "Words");
    EXPECT_EQ(info.extra2, "4");
    EXPECT_EQ(info.year, "2011");
    EXPECT_EQ(info.url, "http://x/");
    EXPECT_EQ(info.composer, "Composer");
    EXPECT_EQ(info.extra1, "Label");
    EXPECT_EQ(info.track, "300");
    EXPECT_EQ(std::string(info.picture.begin(), info.picture.end()), "IMAGE");
}

TEST_F(AsfReaderTest, ValueTypeMattersOnlyForNumberSlots) {
    // A string track number is kept as written, the largest DWORD prints in full, and the text
    // slot WM/Genre ignores its declared type.
    const TrackInfo info = Read(Header({ExtendedContent({
        Descriptor(u"WM/TrackNumber", kString, Wide(u"7/9")),
        Descriptor(u"WM/Track", kDword, Dword(4294967295u)),
        Descriptor(u"WM/Genre", kDword, Hex("4100 4200")),  // read as UTF-16 all the same
    })}));
    EXPECT_EQ(info.track, "7/9");
    EXPECT_EQ(info.extra2, "4294967295");
    EXPECT_EQ(info.genre, "AB");
}

TEST_F(AsfReaderTest, SkippedAttributesKeepTheNextOneInPlace) {
    // Each descriptor is passed over by its declared lengths, so an unknown name, a name in
    // another case and an empty value do not hide the album after them.
    const TrackInfo info = Read(Header({ExtendedContent({
        Descriptor(u"WM/Unknown", kString, Wide(u"ignored")),
        Descriptor(u"wm/albumtitle", kString, Wide(u"wrong case")),
        Descriptor(u"WM/Genre", kString, ""),
        Descriptor(u"WM/AlbumTitle", kString, Wide(u"Album")),
    })}));
    EXPECT_EQ(info.album, "Album");
    EXPECT_EQ(info.genre, "");
}

TEST_F(AsfReaderTest, DamagedValuesAreBoundedByTheirLength) {
    TrackInfo info;
    info.picture = {1, 2, 3};
    // The picture declared near 4 GiB and the one cut off after its size byte both leave the
    // earlier picture in place.
    const std::string bytes = Header({ExtendedContent({
        // A picture that claims more data than its value holds is left out.
        Descriptor(u"WM/Picture", kBytes, PictureValue("IMAGE", 0xFFFFFFF0u)),
        Descriptor(u"WM/Picture", kBytes, Hex("03 05")),
        // A number of fewer than four bytes.
        Descriptor(u"WM/TrackNumber", kDword, Hex("2C01")),
        // A number of more than four bytes: the first four count.
        Descriptor(u"WM/Track", kDword, Hex("05000000 FFFF")),
        Descriptor(u"WM/AlbumTitle", kString, Wide(u"Album")),
    })});
    ASSERT_TRUE(ReadBytes(bytes, info));
    EXPECT_EQ(info.picture, (std::vector<unsigned char>{1, 2, 3}));
    // The two bytes 2C 01, read little-endian, give 300.
    EXPECT_EQ(info.track, "300");
    EXPECT_EQ(info.extra2, "5");
    EXPECT_EQ(info.album, "Album");
}

TEST_F(AsfReaderTest, CodecDescriptionGivesBitrateSampleRateAndChannels) {
    const struct {
        std::u16string description;
        Text bitrate, sampleRate, channels;
    } cases[] = {
        {u"128 kbps, 44 kHz, stereo 1-pass CBR", "128 kbps", "44 kHz", "立体声"},
        {u"32 kbps, 22 kHz, mono", "32 kbps", "22 kHz", "单声道"},
        {u"64 kbps, 32 kHz,  5.1 channel", "64 kbps", "32 kHz", "未知"},
        {u"64 kbps, 32 kHz, Stereo", "64 kbps", "32 kHz", "未知"},  // keywords are lower case
        {u"64 kbps,,stereo", "64 kbps", "", "立体声"},
        {u" 96 kbps , 48 kHz", "96 kbps", "48 kHz", "kept"},
        {u"96 kbps", "96 kbps", "kept", "kept"},
        {u"", "kept", "kept", "kept"},
        {u",", "", "kept", "kept"},
    };
    // The description splits at commas and is trimmed: bitrate, sample rate, then channels by the
    // lower-case words stereo or mono, otherwise the unknown text. A missing part keeps its field;
    // an empty description keeps all three, and a lone comma clears only the bitrate.
    for (const auto& c : cases) {
        TrackInfo info;
        info.bitrate = info.sampleRate = info.channels = "kept";
        const std::string bytes = Header({CodecList(u"Windows Media Audio 9", c.description)});
        ASSERT_TRUE(ReadBytes(bytes, info));
        EXPECT_EQ(info.encodedBy, "Windows Media Audio 9");
        EXPECT_EQ(info.bitrate, c.bitrate) << info.bitrate;
        EXPECT_EQ(info.sampleRate, c.sampleRate) << info.bitrate;
        EXPECT_EQ(info.channels, c.channels) << info.bitrate;
    }
}

TEST_F(AsfReaderTest, LaterObjectWinsForTheEncoder) {
    const std::string attribute =
        ExtendedContent({Descriptor(u"WM/EncodedBy", kString, Wide(u"Attribute"))});
    const std::string codec = CodecList(u"Codec", u"");
    // Both objects write encodedBy; whichever comes later in the header decides.
    EXPECT_EQ(Read(Header({attribute, codec})).encodedBy, "Codec");
    EXPECT_EQ(Read(Header({codec, attribute})).encodedBy, "Attribute");
}

TEST_F(AsfReaderTest, DurationIsPlayTimeLessPreroll) {
    // (1234560000 / 10000 - 3000) / 1000 = 120.456 seconds.
    EXPECT_EQ(Read(Header({FileProperties(1234560000, 3000, 2)})).duration, "02:00");
    EXPECT_EQ(Read(Header({FileProperties(1234560000, 3000, 1)})).duration, "");  // broadcast
    // A preroll longer than the play time.
    EXPECT_EQ(Read(Header({FileProperties(10000000, 5000, 2)})).duration, "00:00");
    EXPECT_EQ(Read(Header({FileProperties(0, ~0ull, 2)})).duration, "00:00");
    // 2^64 − 1 hundred-nanosecond units are 1844674407370955 ms, or 1844674407370 s, which is
    // 30744573456 minutes and 10 seconds.
    EXPECT_EQ(Read(Header({FileProperties(~0ull, 0, 2)})).duration, "30744573456:10");
}

TEST(FormatDuration, WritesMinutesAndSecondsWithTwoDigitsAtLeast) {
    const struct {
        long long seconds;
        Text expected;
    } cases[] = {
        {0, "00:00"},   {5, "00:05"},     {59, "00:59"}, {60, "01:00"},    {65, "01:05"},
        {600, "10:00"}, {6000, "100:00"}, {-1, "00:00"}, {-6000, "00:00"},
    };
    // Negative inputs give 00:00, and minutes grow past two digits rather than turning into hours.
    for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.expected) << c.seconds;
}

TEST_F(AsfReaderTest, ObjectsAreFoundByTheirDeclaredSizes) {
    // The handler reads less than the object holds; the next object is found by the size.
    std::string description = ContentDescription({Wide(u"Title")});
    // Ten bytes the handler never reads are appended, and bytes 16 to 23, the object size, are
    // rewritten to include them.
    description += std::string(10, 'x');
    description.replace(16, 8, ByteBuilder().LittleEndian(description.size(), 8).Bytes());
    const TrackInfo info = Read(Header({description, CodecList(u"Codec", u"")}));
    EXPECT_EQ(info.title, "Title");
    EXPECT_EQ(info.encodedBy, "Codec");
}

TEST_F(AsfReaderTest, DamagedHeadersEndAtTheEndOfTheFile) {
    const std::string description = ContentDescription({Wide(u"Title")});
    // Far more objects announced than the file holds.
    EXPECT_EQ(Read(Header({description}, 0xFFFFFFFFu)).title, "Title");
    // An object of size zero would lead back to itself.
    std::string stuck = ContentDescription({Wide(u"Stuck")});
    // A size of zero: the object is read once and the walk ends, so the title of the object after
    // it does not replace this one.
    stuck.replace(16, 8, std::string(8, '\0'));
    EXPECT_EQ(Read(Header({stuck, description}, 0xFFFFFFFFu)).title, "Stuck");
    // An object that reaches past the end of the file.
    std::string longer = description;
    longer.replace(16, 8, ByteBuilder().LittleEndian(0xFFFFFFFFu, 8).Bytes());
    // A size of 2^32 − 1 runs past the file, so the codec list after it is never reached.
    EXPECT_EQ(Read(Header({longer, CodecList(u"Never", u"")}, 0xFFFFFFFFu)).encodedBy, "");
    // A descriptor count far above the descriptors there are.
    std::string attributes = ExtendedContent({Descriptor(u"WM/Genre", kString, Wide(u"Jazz"))});
    // Offset 24, the first payload byte, holds the descriptor count, set here to 65535.
    attributes.replace(24, 2, Hex("FFFF"));
    EXPECT_EQ(Read(Header({attributes})).genre, "Jazz");
}

TEST_F(AsfReaderTest, ObjectTooSmallForItsOwnHeaderIsTheLastOneRead) {
    // Sizes below 24 would put the next object inside this one's header; the walk ends there,
    // after this object has been read as far as the file goes.
    for (const std::uint64_t size : {0, 1, 23}) {
        std::string small = ContentDescription({Wide(u"Small")});
        small.replace(16, 8, ByteBuilder().LittleEndian(size, 8).Bytes());
        const TrackInfo info = Read(Header({small, CodecList(u"Never", u"")}, 0xFFFFFFFFu));
        EXPECT_EQ(info.title, "Small") << size;
        EXPECT_EQ(info.encodedBy, "") << size;
    }
}

TEST_F(AsfReaderTest, HugeCountsNeverReserveMoreThanTheFile) {
    if (!testing::CanLimitAddressSpace()) GTEST_SKIP() << "no address-space limit under ASan";
    std::string lengths = ContentDescription({Wide(u"T")});
    lengths.replace(24, 2, Hex("FFFF"));  // a title longer than the file
    const std::string bytes = Header(
        {ExtendedContent({Descriptor(u"WM/Picture", kBytes, PictureValue("I", 0xFFFFFFF0u))}),
         Object(kCodecListId, ByteBuilder().Zeros(22).Raw(Hex("FFFF")).Bytes()), lengths},
        0xFFFFFFFFu);
    // A child process keeps the 256 MiB limit off the rest of the run; exit code 2 means the limit
    // could not be set, 1 that the header was not read, and only 0 passes.
    EXPECT_EXIT(
        {
            if (!testing::LimitAddressSpace(256 << 20)) std::_Exit(2);
            TrackInfo info;
            MemorySource source(AsBytes(bytes));
            std::_Exit(ReadWmaHeader(source, info, MakeWmaAttributeNames()) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MakeWmaAttributeNames, ListsTheSlotsInOrder) {
    // A name's position is the slot it fills: WM/Track, fifth, feeds extra2 and WM/TrackNumber,
    // tenth, feeds track.
    EXPECT_EQ(MakeWmaAttributeNames(),
              (std::vector<Text>{"WM/AlbumTitle", "WM/EncodedBy", "WM/Genre", "WM/Lyrics",
                                 "WM/Track", "WM/Year", "WM/AuthorURL", "WM/Composer",
                                 "WM/Publisher", "WM/TrackNumber", "WM/Picture"}));
}

}  // namespace
}  // namespace murvane
