/*
 * Tests for ReadFlacTags, each feeding bytes made by the format_bytes builders through a
 * MemorySource and checking the TrackInfo fields it fills. The fixture's two Read overloads share
 * one GB18030 converter. The bool form reports whether the reader took the stream and lets a test
 * pass in a pre-filled TrackInfo; the other starts from an empty one. The cases cover the marker
 * check, finding comment and picture blocks among others, passing over a leading ID3v2 tag,
 * choosing among pictures, and keeping every read inside its block and the file.
 */
#include "tags/flac_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "format_bytes.h"
#include "kept_record.h"
#include "platform/memory_source.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::ByteBuilder;
using testing::FlacBlock;
using testing::FlacPicture;
using testing::Kept;
using testing::VorbisComment;

constexpr unsigned kStreamInfo = 0;
constexpr unsigned kPadding = 1;
constexpr unsigned kComment = 4;
constexpr unsigned kPicture = 6;

// A STREAMINFO block of 34 filler bytes, the size the FLAC format gives it, so test streams open
// as real files do.
const std::string kStreamInfoBlock = FlacBlock(kStreamInfo, std::string(34, '\x11'));

class FlacReaderTest : public ::testing::Test {
  protected:
    bool Read(const std::string& bytes, TrackInfo& info) {
        MemorySource source(AsBytes(bytes));
        return ReadFlacTags(source, info, legacyText_);
    }
    TrackInfo Read(const std::string& bytes) {
        TrackInfo info;
        Read(bytes, info);
        return info;
    }
    LegacyTextConverter legacyText_{"GB18030"};
};

TEST_F(FlacReaderTest, BytesWithoutTheMarkerAreNotRead) {
    // Empty input, a three-byte prefix of the marker and the start of an Ogg page must each give
    // false and leave the Kept() record as it was.
    for (const std::string& bytes : {std::string(), std::string("fLa"), std::string("OggS....")}) {
        TrackInfo info = Kept();
        EXPECT_FALSE(Read(bytes, info));
        EXPECT_EQ(info, Kept());
    }
}

TEST_F(FlacReaderTest, TheCommentAndPictureBlocksAreFoundAmongOthers) {
    const std::string bytes = "fLaC" + kStreamInfoBlock + FlacBlock(kPadding, std::string(50, 0)) +
                              FlacBlock(kComment, VorbisComment({"TITLE=T", "ARTIST=A"})) +
                              FlacBlock(kPicture, FlacPicture(3, "PNG"), true) + "audio";
    const TrackInfo info = Read(bytes);
    EXPECT_EQ(info.title, "T");
    EXPECT_EQ(info.artist, "A");
    EXPECT_EQ(info.picture, (std::vector<unsigned char>{'P', 'N', 'G'}));
}

TEST_F(FlacReaderTest, AnId3v2TagBeforeTheStreamIsPassedOver) {
    const std::string stream = "fLaC" + FlacBlock(kComment, VorbisComment({"TITLE=T"}), true);
    EXPECT_EQ(Read(testing::Id3v2Title("ID3") + stream).title, "T");
    // With a footer flag the tag is ten bytes longer.
    std::string withFooter = testing::Id3v2Title("ID3");
    // Byte 5 is the flags byte of the ID3v2 header that Id3v2Title builds, and 0x10 sets its
    // footer bit, so ten zero bytes are added as the footer before the FLAC marker.
    withFooter[5] = 0x10;
    EXPECT_EQ(Read(withFooter + std::string(10, 0) + stream).title, "T");
}

TEST_F(FlacReaderTest, TheFrontCoverWinsOverOtherPictures) {
    // Picture type 3 is the front cover. The first front cover is kept over a later one, a front
    // cover replaces an earlier back cover, and a later back cover does not replace it. With no
    // front cover, the first picture is kept.
    const struct {
        std::vector<std::pair<unsigned, std::string>> pictures;
        std::string kept;
    } cases[] = {
        {{{4, "back"}, {3, "front"}, {3, "second front"}}, "front"},
        {{{4, "back"}, {0, "other"}}, "back"},
        {{{3, "front"}, {4, "back"}}, "front"},
    };
    for (const auto& c : cases) {
        std::string bytes = "fLaC" + kStreamInfoBlock;
        for (const auto& [type, image] : c.pictures)
            bytes += FlacBlock(kPicture, FlacPicture(type, image));
        const std::vector<unsigned char> picture = Read(bytes).picture;
        EXPECT_EQ(std::string(picture.begin(), picture.end()), c.kept);
    }
}

TEST_F(FlacReaderTest, EveryBlockIsReadOnlyInsideItsSize) {
    // The comment's length runs past its block into the next one, whose bytes stay out of it.
    std::string comment = VorbisComment({"TITLE=Inside"});
    // Offset 14 is the first comment's length field, after 4 length bytes, 6 vendor bytes and 4
    // count bytes. It now claims 500 bytes where only the 12 of TITLE=Inside remain in the block.
    comment.replace(14, 4, ByteBuilder().LittleEndian(500, 4).Bytes());
    const std::string bytes =
        "fLaC" + FlacBlock(kComment, comment) + FlacBlock(kPadding, "Outside", true);
    EXPECT_EQ(Read(bytes).title, "Inside");
    // A picture length past its block gives the block's bytes only.
    std::string picture = FlacPicture(3, "PNG");
    // The image length sits 7 bytes from the end, just before the 3-byte image. 0x7FFFFFFF claims
    // about 2 GB while the block holds 3 bytes, and the padding block after it must not be taken
    // in.
    picture.replace(picture.size() - 7, 4, ByteBuilder().BigEndian(0x7FFFFFFFu, 4).Bytes());
    const std::vector<unsigned char> image =
        Read("fLaC" + FlacBlock(kPicture, picture) + FlacBlock(kPadding, "more", true)).picture;
    EXPECT_EQ(std::string(image.begin(), image.end()), "PNG");
}

TEST_F(FlacReaderTest, TheWalkEndsAtTheLastBlockOrTheEndOfTheFile) {
    // Blocks after the last one are audio, not blocks.
    EXPECT_EQ(Read("fLaC" + FlacBlock(kPadding, "", true) +
                   FlacBlock(kComment, VorbisComment({"TITLE=Audio"})))
                  .title,
              "");
    // Type 127 is invalid: it ends the walk.
    EXPECT_EQ(
        Read("fLaC" + FlacBlock(127, "") + FlacBlock(kComment, VorbisComment({"TITLE=T"}))).title,
        "");
    // A comment block larger than the file is read as far as the file goes.
    std::string cut = "fLaC" + FlacBlock(kComment, VorbisComment({"ALBUM=B", "TITLE=T"}));
    // Bytes 5 to 7 are the block's 24-bit size, and 0xFFFFFF claims about 16 MB. Both comments
    // still lie inside the file, so the title is found.
    cut.replace(5, 3, "\xFF\xFF\xFF");
    EXPECT_EQ(Read(cut).title, "T");
    // Every shorter prefix is read only to show that a cut at any byte is survived; the results
    // are not checked.
    for (std::size_t size = 0; size < cut.size(); ++size) Read(cut.substr(0, size));
}

}  // namespace
}  // namespace murvane
