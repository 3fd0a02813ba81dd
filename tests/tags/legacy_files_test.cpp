// Files whose tag texts are stored in 8 bits in a legacy code page, and unsynchronised tags
// (tests/data/make_legacy_tag_files.py), each read under the code page it needs.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_reader.h"
#include "tags/id3v2_reader.h"
#include "tags/owned_tag_tables.h"
#include "tags/read_track_info.h"

namespace murvane {
namespace {

// The data directory comes from the build through the MURVANE_TEST_DATA macro.
const std::string kDir = MURVANE_TEST_DATA "/legacy/";
const Text kTitle = "月亮代表我的心";

// Builds fresh tables for each code page. They live until the end of the call, which covers the
// whole use of their View.
TrackInfo Read(const std::string& name, const Text& codePage) {
    OwnedTagTables tables(codePage);
    return ReadTrackInfo(kDir + name, tables.View());
}

// The same file read under GB18030 and GBK gives the same text. UTF-8 stored under encoding 0, and
// UTF-16 texts, come out the same whatever code page is set.
TEST(LegacyFiles, TitlesAndArtistsReadInTheirCodePage) {
    const struct {
        const char* file;
        const char* codePage;
        Text title;
        Text artist;
    } cases[] = {
        {"gbk_v1.mp3", "GB18030", kTitle, "邓丽君"},
        {"gbk_v1.mp3", "GBK", kTitle, "邓丽君"},
        {"gbk_v23.mp3", "GB18030", kTitle, "邓丽君"},
        {"big5_v1.mp3", "BIG5", kTitle, "鄧麗君"},
        {"cp1252_v1.mp3", "CP1252", "Café Crème", "Beyoncé"},
        {"utf8_in_encoding0_v23.mp3", "GB18030", kTitle, "邓丽君"},
        {"utf8_in_encoding0_v23.mp3", "CP1252", kTitle, "邓丽君"},
        {"gbk_cut_v1.mp3", "GB18030", "A" + kTitle + kTitle, "Cut"},
        {"invalid_gbk_v1.mp3", "GB18030", "Café Noir", "Nobody"},
        {"utf16_v23.mp3", "CP1252", kTitle, "邓丽君"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.codePage);
        const TrackInfo info = Read(c.file, c.codePage);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.artist, c.artist);
    }
}

// The GB18030 full-width space is only recognised once the bytes are converted, so conversion has
// to come before trimming.
TEST(LegacyFiles, EveryId3v1TextFieldIsConvertedBeforeItIsTrimmed) {
    const TrackInfo info = Read("gbk_v1.mp3", "GB18030");
    EXPECT_EQ(info.album, "精选");
    EXPECT_EQ(info.year, "1977");
    EXPECT_EQ(info.comment, "经典");  // its full-width spaces (A1 A1) trimmed
}

// In the tag-wide 2.4 file, the artist is expected to be empty.
TEST(UnsynchronisedFiles, ReadWithTheirRealTexts) {
    const struct {
        const char* file;
        Text title;
        Text artist;
    } cases[] = {
        {"unsync_v23.mp3", "Ÿes ÿ", "Art"},
        {"unsync_v24_frames.mp3", "Ÿes ÿ", "ÿ Artist"},  // the artist has a length indicator
        {"unsync_v24_tag.mp3", "Ÿes ÿ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TrackInfo info = Read(c.file, "GB18030");
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.artist, c.artist);
    }
}

// Reads files outside this repository and is skipped when their directory is absent. The
// error_code overload keeps a missing path from throwing.
TEST(UnsynchronisedFiles, SharedCorpusTags) {
    const std::filesystem::path corpus = MURVANE_SHARED_CORPUS;
    std::error_code error;
    if (!std::filesystem::is_directory(corpus, error)) {
        GTEST_SKIP() << "no shared corpus at " << corpus.string();
    }
    const struct {
        const char* file;
        Text title;
    } cases[] = {
        {"mutagen/id3v23_unsynch.id3", "My babe just cares for me"},
        {"taglib/unsynch24.id3", "Hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FileReader file;
        // Opens the file directly and runs only the ID3v2 reader, not the full track-info path.
        ASSERT_TRUE(file.Open((corpus / c.file).string()));
        LegacyTextConverter legacyText("GB18030");
        TrackInfo info;
        EXPECT_TRUE(ReadId3v2Tag(file, info, legacyText));
        EXPECT_EQ(info.title, c.title);
    }
}

}  // namespace
}  // namespace murvane
