#include "match/scanned_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace murvane {
namespace {

// Short paths live inside their records and long ones outside.
Text PathOf(int i) {
    return (i % 2 ? "/music/a folder with a long name/" : "/") + NumberText(i);
}

// The artist's number in a pool of texts marks each record.
ScannedFile WithArtist(TextPool::Id artist, bool hasTwin = false) {
    return ScannedFile{std::nullopt, artist, hasTwin};
}

// Lookups come between additions, as a click on a list does during a scan: each one must see
// every record added before it, and both kinds of path must stay where the index points while
// thousands more are added.
TEST(ScannedFiles, LookupsBetweenAdditionsSeeEveryRecordAddedBefore) {
    ScannedFiles files;
    EXPECT_FALSE(files.Find("/a.mp3"));
    for (int i = 0; i < 3000; ++i) {
        files.Add(PathOf(i), WithArtist(static_cast<TextPool::Id>(i)));
        if (i % 500 == 0 || i == 2999) {
            for (int earlier : {0, i / 2, std::max(i - 1, 0), i}) {
                const std::optional<ScannedFile> found = files.Find(PathOf(earlier));
                ASSERT_TRUE(found) << PathOf(earlier) << " after " << i;
                EXPECT_EQ(found->artist, static_cast<TextPool::Id>(earlier));
                EXPECT_EQ(files.PathAt(*files.IndexOf(PathOf(earlier))), PathOf(earlier));
            }
            EXPECT_FALSE(files.Find(PathOf(i + 1)));
        }
    }
}

TEST(ScannedFiles, APathAddedAgainShowsItsLaterRecordAndClearForgetsAll) {
    ScannedFiles files;
    files.Add("/x.mp3", WithArtist(1));
    ASSERT_TRUE(files.Find("/x.mp3"));  // indexed before the second record comes
    files.Add("/x.mp3", WithArtist(2, true));
    const std::optional<ScannedFile> found = files.Find("/x.mp3");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->artist, 2u);
    EXPECT_TRUE(found->hasTwin);

    files.Clear();
    EXPECT_TRUE(files.Empty());
    EXPECT_FALSE(files.Find("/x.mp3"));
    files.Add("/y.mp3", WithArtist(3));
    ASSERT_TRUE(files.Find("/y.mp3"));
    EXPECT_EQ(files.Find("/y.mp3")->artist, 3u);
}

// A record is packed: what the disposal compares a file with before it deletes a copy must come
// back whole, every field apart from the others.
TEST(ScannedFiles, EveryFieldOfAStampComesBackAsAdded) {
    const FileStamp base{{2049, 131073}, 2775, 1700000000123456789, true, 1700000001987654321};
    std::vector<std::optional<FileStamp>> stamps = {std::nullopt, base};
    for (int field = 0; field < 6; ++field) {
        FileStamp changed = base;
        switch (field) {
            case 0:
                changed.id.device = 66306;
                break;  // another device, met after the first
            case 1:
                changed.id.inode = (ino_t{1} << 40) + 7;
                break;
            case 2:
                changed.size = (1LL << 33) + 1;
                break;
            case 3:
                changed.modifiedNs = -1;
                break;  // before 1970
            case 4:
                changed.regular = false;
                break;
            case 5:
                changed.changedNs = base.changedNs + 1;
                break;
        }
        stamps.push_back(changed);
    }
    ScannedFiles files;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        files.Add(PathOf(static_cast<int>(i)),
                  ScannedFile{stamps[i], static_cast<TextPool::Id>(i), i % 2 == 1,
                              static_cast<std::int32_t>(i) - 1});
    }
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        const ScannedFile file = files.At(i);
        EXPECT_EQ(file.stamp, stamps[i]) << "stamp " << i;
        EXPECT_EQ(file.artist, i);
        EXPECT_EQ(file.hasTwin, i % 2 == 1);
        EXPECT_EQ(file.key, static_cast<std::int32_t>(i) - 1);
    }
    files.SetKey(3, 40);
    EXPECT_EQ(files.At(3).key, 40);
    EXPECT_EQ(files.At(3).stamp, stamps[3]) << "a key set later leaves the rest";
}

}  // namespace
}  // namespace murvane
