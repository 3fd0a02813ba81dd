#include "tags/vorbis_comment.h"

#include <gtest/gtest.h>

#include <string>

#include "format_bytes.h"
#include "platform/memory_source.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::ByteBuilder;
using testing::VorbisComment;

TrackInfo Read(const std::string& bytes) {
    LegacyTextConverter legacyText("GB18030");
    MemorySource source(AsBytes(bytes));
    TrackInfo info;
    ReadVorbisComment(source, info, legacyText);
    return info;
}

TEST(VorbisComment, KeysFillTheirFieldsWhateverTheirCase) {
    const TrackInfo info =
        Read(VorbisComment({"title=T", "ARTIST=A", "Album=B", "date=1977", "TrackNumber=3/12",
                            "genre=G", "comment=C", "composer=W", "lyrics=not read"}));
    EXPECT_EQ(info.title, "T");
    EXPECT_EQ(info.artist, "A");
    EXPECT_EQ(info.album, "B");
    EXPECT_EQ(info.year, "1977");
    EXPECT_EQ(info.track, "3/12");
    EXPECT_EQ(info.genre, "G");
    EXPECT_EQ(info.comment, "C");
    EXPECT_EQ(info.composer, "W");
    EXPECT_EQ(info.lyrics, "");
}

TEST(VorbisComment, TheFirstValueOfAFieldCounts) {
    const struct {
        std::vector<std::string> comments;
        Text title;
        Text comment;
    } cases[] = {
        {{"TITLE=First", "TITLE=Second"}, "First", ""},
        {{"TITLE=", "TITLE=Second"}, "", ""},  // an empty first value is still the first
        {{"DESCRIPTION=D", "COMMENT=C"}, "", "D"},
        {{"COMMENT=C", "DESCRIPTION=D"}, "", "C"},
        {{"TITLE", "TITLES=x", "=x", "TITLE=a=b"}, "a=b", ""},  // only the first "=" ends the key
    };
    for (const auto& c : cases) {
        const TrackInfo info = Read(VorbisComment(c.comments));
        EXPECT_EQ(info.title, c.title) << c.comments.front();
        EXPECT_EQ(info.comment, c.comment) << c.comments.front();
    }
}

TEST(VorbisComment, TextsThatAreNotUtf8AreReadInTheLegacyCodePage) {
    EXPECT_EQ(Read(VorbisComment({"ARTIST=\xB5\xCB\xC0\xF6\xBE\xFD"})).artist, "邓丽君");
    EXPECT_EQ(Read(VorbisComment({"ARTIST=邓丽君"})).artist, "邓丽君");
}

TEST(VorbisComment, DamagedLengthsAndCountsEndAtTheEndOfTheBytes) {
    // A count of 2^32 - 1 with two comments there.
    EXPECT_EQ(Read(VorbisComment({"ALBUM=B", "TITLE=T"}, 0xFFFFFFFFu)).title, "T");
    // A comment that claims more than the bytes hold is read as far as they go.
    const std::string cut = ByteBuilder()
                                .Raw(VorbisComment({"ALBUM=B"}, 2))
                                .LittleEndian(0xFFFFFFF0u, 4)
                                .Raw("TITLE=Cut")
                                .Bytes();
    EXPECT_EQ(Read(cut).title, "Cut");
    // A vendor string longer than the bytes: nothing follows it.
    EXPECT_EQ(Read(ByteBuilder().LittleEndian(0xFFFFFFFFu, 4).Raw("TITLE=T").Bytes()), TrackInfo{});
    // Cut anywhere, the bytes read as far as they go.
    const std::string whole = VorbisComment({"ALBUM=B", "TITLE=T"});
    for (std::size_t size = 0; size < whole.size(); ++size) Read(whole.substr(0, size));
}

}  // namespace
}  // namespace murvane
