/*
 * Builds Ogg streams in memory and checks what ReadOggTags takes from a stream's comment header.
 * Pages come from the OggPage and OggPages helpers, and each test reads them through a
 * MemorySource with a GB18030 legacy converter. The cases cover Vorbis, Opus and FLAC headers,
 * files the reader turns down, pages of another stream in between, and packets or pages cut short.
 */
#include "tags/ogg_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "format_bytes.h"
#include "kept_record.h"
#include "platform/memory_source.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::ByteBuilder;
using testing::Kept;
using testing::OggPage;
using testing::OggPages;
using testing::VorbisComment;

// Identification packets for the three codecs, each with filler bytes after its signature.
const std::string kVorbisId = std::string("\x01vorbis") + std::string(23, '\x01');
const std::string kOpusId = "OpusHead" + std::string(11, '\x01');
const std::string kFlacId = std::string("\x7F") + "FLAC" + std::string(46, '\x01');

std::string Join(const std::vector<std::string>& pages) {
    std::string bytes;
    for (const std::string& page : pages) bytes += page;
    return bytes;
}

class OggReaderTest : public ::testing::Test {
  protected:
    bool Read(const std::string& bytes, TrackInfo& info) {
        MemorySource source(AsBytes(bytes));
        return ReadOggTags(source, info, legacyText_);
    }
    TrackInfo Read(const std::string& bytes) {
        TrackInfo info;
        Read(bytes, info);
        return info;
    }
    LegacyTextConverter legacyText_{"GB18030"};
};

TEST_F(OggReaderTest, EachCodecsCommentHeader) {
    const std::string comment = VorbisComment({"TITLE=T", "ARTIST=\xB5\xCB\xC0\xF6\xBE\xFD"});
    // The same comment list is wrapped as each codec wraps it: Vorbis with a packet type and a
    // trailing framing byte, Opus with a plain signature, and FLAC with a one-byte block header
    // and a 3-byte big-endian length.
    const struct {
        const char* codec;
        std::string identification;
        std::string header;
    } cases[] = {
        {"Vorbis", kVorbisId, "\x03vorbis" + comment + "\x01"},  // and the framing bit
        {"Opus", kOpusId, "OpusTags" + comment},
        {"FLAC", kFlacId,
         ByteBuilder().BigEndian(0x84, 1).BigEndian(comment.size(), 3).Raw(comment).Bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        const TrackInfo info = Read(Join(OggPages(7, {c.identification, c.header, "audio"})));
        EXPECT_EQ(info.title, "T");
        EXPECT_EQ(info.artist, "邓丽君");
    }
}

TEST_F(OggReaderTest, OtherStreamsAndCodecsAreNotRead) {
    const std::string comment = "\x03vorbis" + VorbisComment({"TITLE=T"});
    const struct {
        const char* what;
        std::string bytes;
        bool read;
    } cases[] = {
        {"no Ogg page", "RIFF" + std::string(60, 0), false},
        {"a first page that does not begin a stream",
         OggPage(0, 7, {30}, kVorbisId) + Join(OggPages(7, {comment})), false},
        {"a codec without Vorbis comments",
         Join(OggPages(7, {"\x80theora" + std::string(30, 0), comment})), false},
        {"a comment header of another codec", Join(OggPages(7, {kOpusId, comment})), true},
    };
    // Each case starts from Kept(). The last case shows that a Vorbis comment header after an Opus
    // identification makes the read return true while leaving the title alone.
    for (const auto& c : cases) {
        TrackInfo info = Kept();
        EXPECT_EQ(Read(c.bytes, info), c.read) << c.what;
        EXPECT_EQ(info.title, "kept") << c.what;
    }
}

TEST_F(OggReaderTest, ACommentOverManyPagesAmongAnotherStreamsPages) {
    // A long value first, so that the title lies pages away; two segments a page.
    const std::string comment =
        "\x03vorbis" + VorbisComment({"LYRICS=" + std::string(2000, 'l'), "TITLE=Far"});
    const std::vector<std::string> pages = OggPages(7, {kVorbisId, comment}, 2);
    ASSERT_GT(pages.size(), 4u);
    // A second stream begins between the first two pages, and sends a page between every two.
    const std::string other = OggPage(0x02, 9, {20}, std::string(20, 'o'));
    std::string bytes = pages[0] + other;
    for (std::size_t i = 1; i < pages.size(); ++i) {
        bytes += pages[i] + OggPage(0, 9, {20}, "TITLE=Other" + std::string(9, 'o'));
    }
    EXPECT_EQ(Read(bytes).title, "Far");
}

TEST_F(OggReaderTest, AHeaderThatNeverEndsIsReadAsFarAsTheFileGoes) {
    // Every segment is 255 bytes long, so the comment packet never ends.
    std::string comment =
        "\x03vorbis" + VorbisComment({"TITLE=Cut", "ALBUM=" + std::string(600, 'a')});
    // 765 is three full 255-byte segments, and a lacing value of 255 means the packet continues,
    // so the packet is still open when the file ends.
    comment.resize(765);
    const std::string bytes =
        Join(OggPages(7, {kVorbisId})) + OggPage(0, 7, {255, 255, 255}, comment);
    const TrackInfo info = Read(bytes);
    EXPECT_EQ(info.title, "Cut");
    EXPECT_EQ(info.album,
              std::string(600, 'a'));  // its length as declared, though its packet goes on
    // A page that claims more than the file holds.
    const std::string whole =
        Join(OggPages(7, {kVorbisId, "\x03vorbis" + VorbisComment({"TITLE=T"})}));
    // Each prefix is read with no expectation; only the check below looks at a result.
    for (std::size_t size = 0; size < whole.size(); ++size) Read(whole.substr(0, size));
    EXPECT_EQ(Read(whole.substr(0, whole.size() - 1)).title, "");  // "T" is gone: an empty title
}

}  // namespace
}  // namespace murvane
