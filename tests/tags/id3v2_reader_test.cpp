/*
 * Tests the ID3v2 reader on tags built from helpers that write the 10-byte tag header and frames
 * in the version 2.2, 2.3 and 2.4 layouts, then read them from an in-memory source. ReadBytes
 * gives the reader's verdict and keeps the caller's TrackInfo. Read starts from an empty record
 * and checks the verdict. The cases cover how known frames map to TrackInfo fields, where frames
 * start and end, padding, plain and synchsafe sizes, extended headers, unsynchronisation, and
 * sizes that are truncated or far too large.
 */
#include "tags/id3v2_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

// Writes four 7-bit groups, most significant first. For example, 257 = 2 × 128 + 1 gives 00 00 02
// 01. Bits above bit 27 are dropped.
std::string Synchsafe(std::size_t value) {
    std::string bytes;
    for (int shift = 21; shift >= 0; shift -= 7)
        bytes.push_back(static_cast<char>((value >> shift) & 0x7F));
    return bytes;
}

// The marker, the version byte, a zero revision byte, the flags and the synchsafe size. The size
// counts only the bytes after this 10-byte header.
std::string TagHeader(int version, std::size_t size, unsigned char flags = 0) {
    return "ID3" + std::string{static_cast<char>(version), 0, static_cast<char>(flags)} +
           Synchsafe(size);
}

std::string Tag(int version, const std::string& body, unsigned char flags = 0) {
    return TagHeader(version, body.size(), flags) + body;
}

// Version 2.3 layout: a plain big-endian size, whatever the tag's version says.
std::string Frame(const std::string& id, const std::string& data) {
    // A 10-byte header: the 4-character id, a 4-byte big-endian size and two zero flag bytes.
    return ByteBuilder().Raw(id).BigEndian(data.size(), 4).Zeros(2).Raw(data).Bytes();
}

// The size bytes are written as given, so tests can use any size encoding or a size that does not
// match the data.
std::string FrameWithSizeBytes(const std::string& id, const std::string& sizeBytes,
                               const std::string& data) {
    return id + sizeBytes + std::string(2, '\0') + data;
}

std::string V4Frame(const std::string& id, const std::string& data) {
    return FrameWithSizeBytes(id, Synchsafe(data.size()), data);
}

// A 6-byte header: a 3-character id and a 3-byte size, with no flags.
std::string V2Frame(const std::string& id, const std::string& data) {
    return ByteBuilder().Raw(id).BigEndian(data.size(), 3).Raw(data).Bytes();
}

// Prefixes encoding byte zero.
std::string Latin1(const std::string& text) {
    return std::string(1, '\0') + text;
}

const std::string kAudio = Hex("FFFB 9064") + std::string(200, 'U');

class Id3v2ReaderTest : public ::testing::Test {
  protected:
    static bool ReadBytes(const std::string& bytes, TrackInfo& info) {
        MemorySource source(AsBytes(bytes));
        // Readers share one source, so each finds its bytes wherever the last one stopped.
        source.Seek(0, ByteSource::Origin::End);
        // Static, so one converter is built once and shared by every call.
        static LegacyTextConverter legacyText("GB18030");
        return ReadId3v2Tag(source, info, legacyText);
    }
    TrackInfo Read(const std::string& bytes, bool expected = true) const {
        TrackInfo info;
        EXPECT_EQ(ReadBytes(bytes, info), expected);
        return info;
    }
};

// TXXX is not among the known frames, so extra1, extra2 and duration stay empty. The APIC data has
// encoding 0, the MIME type with its zero, picture type 03 and an empty description's zero.
TEST_F(Id3v2ReaderTest, ReadsTheThirteenFramesOfVersion3) {
    const std::string body =
        Frame("TIT2", Latin1("Title")) + Frame("TPE1", Latin1("Artist")) +
        Frame("TALB", Latin1("Album")) + Frame("COMM", Hex("00 'eng' 00 'Comment'")) +
        Frame("TRCK", Latin1("3/12")) + Frame("TYER", Latin1("2004")) +
        Frame("TCOM", Latin1("Composer")) + Frame("TENC", Latin1("Encoder")) +
        Frame("TCOP", Latin1("Rights")) + Frame("WXXX", Latin1("http://x/")) +
        Frame("TCON", Latin1("(13)")) + Frame("USLT", Hex("00 'eng' 00 'La la'")) +
        Frame("APIC", Hex("00 'image/png' 00 03 00 'PICTURE'")) + Frame("TXXX", Latin1("other"));
    const TrackInfo info = Read(Tag(3, body) + kAudio);
    EXPECT_EQ(info.title, "Title");
    EXPECT_EQ(info.artist, "Artist");
    EXPECT_EQ(info.album, "Album");
    EXPECT_EQ(info.comment, "Comment");
    EXPECT_EQ(info.track, "3/12");
    EXPECT_EQ(info.year, "2004");
    EXPECT_EQ(info.composer, "Composer");
    EXPECT_EQ(info.encodedBy, "Encoder");
    EXPECT_EQ(info.rights, "Rights");
    EXPECT_EQ(info.url, "http://x/");
    EXPECT_EQ(info.genre, "(13)");
    EXPECT_EQ(info.lyrics, "La la");
    EXPECT_EQ(std::string(info.picture.begin(), info.picture.end()), "PICTURE");
    EXPECT_TRUE(info.extra1.empty() && info.extra2.empty() && info.duration.empty());
}

TEST_F(Id3v2ReaderTest, ReadsTheVersion2Layout) {
    const std::string body = V2Frame("TT2", Latin1("Title")) + V2Frame("TP1", Latin1("Artist")) +
                             V2Frame("COM", Hex("00 'eng' 00 'Hi'")) +
                             V2Frame("PIC", Hex("00 'PNG' 03 00 'PICTURE'")) +
                             V2Frame("TIT2", Latin1("not a version 2 frame"));
    // The 4-character id in the last frame is not a version 2 frame and must not overwrite the
    // title.
    const TrackInfo info = Read(Tag(2, body));
    EXPECT_EQ(info.title, "Title");
    EXPECT_EQ(info.artist, "Artist");
    EXPECT_EQ(info.comment, "Hi");
    EXPECT_EQ(std::string(info.picture.begin(), info.picture.end()), "PICTURE");
}

TEST_F(Id3v2ReaderTest, ReadsPaddingAsEmptyFramesUpToTheTagEnd) {
    const std::string body =
        Frame("TIT2", Latin1("Title")) + Frame("TPE1", Latin1("Artist")) + std::string(100, '\0');
    // A frame after the tag's end is audio data, not tag data.
    const TrackInfo info = Read(Tag(3, body) + Frame("TALB", Latin1("Outside")));
    EXPECT_EQ(info.title, "Title");
    EXPECT_EQ(info.artist, "Artist");
    EXPECT_EQ(info.album, "");
}

// Header boundaries fall every 10 bytes from the body's start. With 24 zero bytes, the third
// header is taken from bytes 20 to 29, so the TALB frame at byte 24 is not read as one. The "Late"
// frame then starts past the tag's 35-byte end. With 20 zero bytes, the frame starts on a boundary
// and is read.
TEST_F(Id3v2ReaderTest, PaddingIsPassedOverInWholeHeaders) {
    const struct {
        const char* name;
        std::string bytes;
        Text album;
    } cases[] = {
        // The first frame is read even when the tag claims no size at all.
        {"empty tag", TagHeader(3, 0) + Frame("TALB", Latin1("First")), "First"},
        // Padding that ends 4 bytes into a header: that header is read where it stands.
        {"padding then a frame",
         TagHeader(3, 24 + 11) + std::string(24, '\0') + Frame("TALB", Latin1("x")) +
             Frame("TALB", Latin1("Late")),
         ""},
        {"padding then a frame on a header boundary",
         TagHeader(3, 20 + 11) + std::string(20, '\0') + Frame("TALB", Latin1("Aligned")),
         "Aligned"},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.bytes).album, c.album) << c.name;
}

TEST_F(Id3v2ReaderTest, TagSizeIsSynchsafe) {
    // 00 00 02 01 is 257, so the tag ends at 267 where the first frame ends.
    const std::string first = Frame("TCOM", Latin1(std::string(246, 'c')));
    // 10 header bytes + 1 encoding byte + 246 letters.
    ASSERT_EQ(first.size(), 257u);
    const std::string bytes =
        "ID3" + Hex("03 00 00 00 00 02 01") + first + Frame("TIT2", Latin1("Outside"));
    const TrackInfo info = Read(bytes);
    EXPECT_EQ(info.composer, std::string(246, 'c'));
    EXPECT_EQ(info.title, "");
}

// If a size were read in the wrong form, the reader would land in the middle of data, and the
// following TIT2 would not be found.
TEST_F(Id3v2ReaderTest, FrameSizesArePlainInVersion3AndSynchsafeInVersion4) {
    const std::string data = Latin1(std::string(127, 'x'));  // 128 bytes
    // Version 2.3: 00 00 00 80 is 128. Version 2.4: 00 00 01 00 is 128.
    const TrackInfo v3 = Read(
        Tag(3, FrameWithSizeBytes("TCOM", Hex("00000080"), data) + Frame("TIT2", Latin1("Next"))));
    EXPECT_EQ(v3.composer, std::string(127, 'x'));
    EXPECT_EQ(v3.title, "Next");
    const TrackInfo v4 = Read(Tag(
        4, FrameWithSizeBytes("TCOM", Hex("00000100"), data) + V4Frame("TIT2", Latin1("Next"))));
    EXPECT_EQ(v4.composer, std::string(127, 'x'));
    EXPECT_EQ(v4.title, "Next");
    // Version 2.3: 00 00 01 00 is 256, all of which is taken.
    const TrackInfo plain =
        Read(Tag(3, FrameWithSizeBytes("TCOM", Hex("00000100"), Latin1(std::string(255, 'y')))));
    EXPECT_EQ(plain.composer, std::string(255, 'y'));
}

// 0x90 has bit 7 set, which no synchsafe byte may have, so 144 = 1 encoding byte + 143 letters is
// used as given.
TEST_F(Id3v2ReaderTest, Version4SizeThatCannotBeSynchsafeIsTakenAsPlain) {
    const std::string data = Latin1(std::string(143, 'x'));  // 144 = 0x90 bytes
    const TrackInfo info = Read(Tag(
        4, FrameWithSizeBytes("TCOM", Hex("00000090"), data) + V4Frame("TIT2", Latin1("Next"))));
    EXPECT_EQ(info.composer, std::string(143, 'x'));
    EXPECT_EQ(info.title, "Next");
}

TEST_F(Id3v2ReaderTest, LaterFrameWinsEvenWhenEmpty) {
    const TrackInfo info = Read(Tag(
        3, Frame("COMM", Hex("00 'eng' 00 'First'")) + Frame("COMM", Hex("00 'eng' 00 'Second'")) +
               Frame("TIT2", Latin1("Title")) + Frame("TIT2", Hex("04 'unknown'"))));
    EXPECT_EQ(info.comment, "Second");
    EXPECT_EQ(info.title, "");
}

TEST_F(Id3v2ReaderTest, ValuesAreStoredUntrimmed) {
    // Unlike ID3v1 fields, ID3v2 values keep their spaces.
    const TrackInfo info = Read(Tag(3, Frame("TIT2", Latin1("  Title  "))));
    EXPECT_EQ(info.title, "  Title  ");
}

// Text frames whose values start with "eng" or "chi" keep them. Only USLT and ULT strip a language
// code.
TEST_F(Id3v2ReaderTest, OnlyCommentAndLyricsFramesHaveALanguageCode) {
    const TrackInfo v3 =
        Read(Tag(3, Frame("TIT2", Latin1("english rose")) + Frame("TPE1", Latin1("china crisis")) +
                        Frame("USLT", Hex("00 'eng' 00 'Words'"))));
    EXPECT_EQ(v3.title, "english rose");
    EXPECT_EQ(v3.artist, "china crisis");
    EXPECT_EQ(v3.lyrics, "Words");
    const TrackInfo v2 = Read(Tag(
        2, V2Frame("TT2", Latin1("english rose")) + V2Frame("ULT", Hex("00 'chi' 00 'Words'"))));
    EXPECT_EQ(v2.title, "english rose");
    EXPECT_EQ(v2.lyrics, "Words");
}

// Picture frames are cut by a fixed shape: "image/png" or a four-letter type after "image/",
// a picture-type byte and an empty description.
TEST_F(Id3v2ReaderTest, PictureFramesAssumeAFixedShape) {
    const std::string image(1000, 'i');
    const auto picture = [&](const std::string& data) {
        const TrackInfo info = Read(Tag(3, Frame("APIC", data)));
        return std::string(info.picture.begin(), info.picture.end());
    };
    // F is the frame data size. For png it is 1 + 9 + 1 + 1 + 1 + 1000 = 1013; jpeg adds one more
    // byte.
    EXPECT_EQ(picture(Hex("00 'image/png' 00 03 00") + image), image);   // F = 1013
    EXPECT_EQ(picture(Hex("00 'image/jpeg' 00 03 00") + image), image);  // F = 1014
    // A three-letter type, or a type other than the exact "image/png", is cut as if it had four
    // letters. That takes one extra byte and drops the first image byte.
    EXPECT_EQ(picture(Hex("00 'image/jpg' 00 03 00") + image), image.substr(1));
    EXPECT_EQ(picture(Hex("00 'image/PNG' 00 03 00") + image), image.substr(1));
}

TEST_F(Id3v2ReaderTest, ShortPictureFrameEmptiesThePictureAndStillSkipsItsShape) {
    // F = 5: nothing is read, and the next header is looked for 14 bytes into the frame.
    const std::string bytes = Tag(3, Frame("APIC", Hex("00 'imag'")) + Hex("'e/jpeg' 00 03 00") +
                                         Frame("TIT2", Latin1("After")));
    TrackInfo info;
    // Starting from a non-empty picture shows that the short frame clears it.
    info.picture = {1, 2, 3};
    ASSERT_TRUE(ReadBytes(bytes, info));
    // The 9 bytes after the 5-byte frame make up the 14-byte shape: 1 + 10 + 1 + 1 + 1.
    EXPECT_TRUE(info.picture.empty());
    EXPECT_EQ(info.title, "After");
}

TEST_F(Id3v2ReaderTest, FramesOfSizeZeroOrLessReadNothing) {
    // A size with the top bit set is negative: the next header follows at once.
    const TrackInfo info = Read(Tag(3, FrameWithSizeBytes("TIT2", Hex("80000000"), "") +
                                           FrameWithSizeBytes("TALB", Hex("00000000"), "") +
                                           Frame("TPE1", Latin1("Artist"))));
    // The zero-size TALB also reads nothing, and the reader still reaches TPE1 right after it.
    EXPECT_EQ(info.title, "");
    EXPECT_EQ(info.artist, "Artist");
}

TEST_F(Id3v2ReaderTest, FileWithoutTheMarkerIsNotRead) {
    TrackInfo info = Kept();
    // A wrong marker, a file too short for one, an empty file and an unopened file all fail.
    EXPECT_FALSE(ReadBytes("ID4" + Hex("03 00 00 00 00 00 20"), info));
    EXPECT_FALSE(ReadBytes("ID", info));
    EXPECT_FALSE(ReadBytes("", info));
    FileReader unopened;
    LegacyTextConverter legacyText("GB18030");
    EXPECT_FALSE(ReadId3v2Tag(unopened, info, legacyText));
    EXPECT_EQ(info, Kept());
}

// Success only means a tag header was found. Unknown frames, or none at all, change no field.
TEST_F(Id3v2ReaderTest, TagWithoutKnownFramesIsStillATag) {
    TrackInfo info = Kept();
    EXPECT_TRUE(ReadBytes(Tag(3, Frame("TXXX", Latin1("x"))), info));
    EXPECT_TRUE(ReadBytes(TagHeader(3, 0), info));
    EXPECT_EQ(info, Kept());
}

TEST_F(Id3v2ReaderTest, ExtendedHeaderIsSkipped) {
    // Version 2.3 gives the size without its own four bytes; version 2.4 as a synchsafe
    // number that includes them.
    const std::string v3Extended = Hex("0000000A 0000 00000000 00000000");
    const std::string v4Extended = Hex("00000006 01 00");
    EXPECT_EQ(Read(Tag(3, v3Extended + Frame("TIT2", Latin1("Three")), 0x40)).title, "Three");
    EXPECT_EQ(Read(Tag(4, v4Extended + V4Frame("TIT2", Latin1("Four")), 0x40)).title, "Four");
    // A flag set without an extended header: the size found would reach past the tag's end,
    // so the frames are read from where they are.
    EXPECT_EQ(Read(Tag(3, Frame("TIT2", Latin1("Three")), 0x40)).title, "Three");
    EXPECT_EQ(Read(Tag(4, V4Frame("TIT2", Latin1("Four")), 0x40)).title, "Four");
}

TEST_F(Id3v2ReaderTest, UnsynchronisedDataIsReadPlain) {
    // "Hi" in UTF-16 with its byte-order mark, stored with a zero after the FF.
    const std::string stored = Hex("01 FF00 FE 4800 6900");
    const auto v4Frame = [](const std::string& flags, const std::string& data) {
        return "TIT2" + Synchsafe(data.size()) + Hex(flags) + data;
    };
    const struct {
        const char* what;
        std::string tag;
        Text title;
    } cases[] = {
        {"2.3 tag flag; the frame size counts the plain bytes",
         Tag(3, FrameWithSizeBytes("TIT2", Hex("00000007"), stored), 0x80), "Hi"},
        {"2.3 without the flag", Tag(3, Frame("TIT2", stored)), ""},
        {"2.3 frame flags mean something else",
         Tag(3, "TIT2" + Hex("00000006 0003") + Latin1("Title")), "Title"},
        {"2.4 frame flag", Tag(4, v4Frame("0002", stored)), "Hi"},
        {"2.4 tag flag", Tag(4, v4Frame("0000", stored), 0x80), "Hi"},
        {"2.4 length indicator", Tag(4, v4Frame("0001", Hex("00000006") + Latin1("Title"))),
         "Title"},
        {"2.4 both", Tag(4, v4Frame("0003", Hex("00000007") + stored)), "Hi"},
        {"2.4 indicator longer than the frame",
         Tag(4, v4Frame("0001", Hex("0041")) + V4Frame("TPE1", Latin1("A"))), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.tag).title, c.title) << c.what;
}

TEST_F(Id3v2ReaderTest, TruncatedFrameGivesTheBytesThatAreThere) {
    const std::string tag =
        Tag(3, Frame("TPE1", Latin1("Artist")) + Frame("TIT2", Latin1("Title")));
    // Cutting 2 bytes takes "le" off the last frame, and the rest of it is still used.
    const TrackInfo info = Read(tag.substr(0, tag.size() - 2));
    EXPECT_EQ(info.artist, "Artist");
    EXPECT_EQ(info.title, "Tit");
}

TEST_F(Id3v2ReaderTest, TagThatClaimsMoreThanTheFileEndsAtTheEndOfTheFile) {
    const std::string body = Frame("TIT2", Latin1("Title"));
    // The tag ends at the file's end instead of its claimed size.
    const TrackInfo info = Read(TagHeader(3, 0x0FFFFFFF) + body);
    EXPECT_EQ(info.title, "Title");
    // A skip past the end of the file, still short of the tag's end.
    const TrackInfo skipped =
        Read(TagHeader(3, 0x0FFFFFFF) + body + FrameWithSizeBytes("PRIV", Hex("00100000"), "x"));
    EXPECT_EQ(skipped.title, "Title");
    // A header cut short by the end of the file.
    EXPECT_EQ(Read(TagHeader(4, 0x0FFFFFFF) + body + "TPE").title, "Title");
}

TEST_F(Id3v2ReaderTest, HugeFrameSizeReadsOnlyWhatTheFileHolds) {
    // A frame size of 0x7FFFFFFF is limited to the bytes the file actually has.
    const std::string bytes =
        TagHeader(3, 0x0FFFFFFF) + FrameWithSizeBytes("TIT2", Hex("7FFFFFFF"), Latin1("Short"));
    EXPECT_EQ(Read(bytes).title, "Short");
}

TEST_F(Id3v2ReaderTest, HugeSizesNeverReserveMoreThanTheFile) {
    if (!testing::CanLimitAddressSpace()) GTEST_SKIP() << "no address-space limit under ASan";
    const std::string text =
        TagHeader(3, 0x0FFFFFFF) + FrameWithSizeBytes("TIT2", Hex("7FFFFFFF"), Latin1("Short"));
    // The picture that must come through is "IMAGE", 5 bytes.
    const std::string picture =
        TagHeader(3, 0x0FFFFFFF) +
        FrameWithSizeBytes("APIC", Hex("7FFFFFFF"), Hex("00 'image/png' 00 03 00 'IMAGE'"));
    // Reserving 2 GiB for either frame would fail under the cap and end the child.
    EXPECT_EXIT(
        {
            if (!testing::LimitAddressSpace(256 << 20)) std::_Exit(2);
            TrackInfo info;
            const bool read = ReadBytes(text, info) && ReadBytes(picture, info);
            const bool ok = read && info.title == "Short" && info.picture.size() == 5;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace murvane
