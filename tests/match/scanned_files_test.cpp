#include "match/scanned_files.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_EQ(files.Find("/a.mp3"), nullptr);
    for (int i = 0; i < 3000; ++i) {
        files.Add(PathOf(i), WithArtist(static_cast<TextPool::Id>(i)));
        if (i % 500 == 0 || i == 2999) {
            for (int earlier : {0, i / 2, std::max(i - 1, 0), i}) {
                const ScannedFile* found = files.Find(PathOf(earlier));
                ASSERT_NE(found, nullptr) << PathOf(earlier) << " after " << i;
                EXPECT_EQ(found->artist, static_cast<TextPool::Id>(earlier));
                EXPECT_EQ(files.PathAt(*files.IndexOf(PathOf(earlier))), PathOf(earlier));
            }
            EXPECT_EQ(files.Find(PathOf(i + 1)), nullptr);
        }
    }
}

TEST(ScannedFiles, APathAddedAgainShowsItsLaterRecordAndClearForgetsAll) {
    ScannedFiles files;
    files.Add("/x.mp3", WithArtist(1));
    ASSERT_NE(files.Find("/x.mp3"), nullptr);  // indexed before the second record comes
    files.Add("/x.mp3", WithArtist(2, true));
    const ScannedFile* found = files.Find("/x.mp3");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->artist, 2u);
    EXPECT_TRUE(found->hasTwin);

    files.Clear();
    EXPECT_TRUE(files.Empty());
    EXPECT_EQ(files.Find("/x.mp3"), nullptr);
    files.Add("/y.mp3", WithArtist(3));
    ASSERT_NE(files.Find("/y.mp3"), nullptr);
    EXPECT_EQ(files.Find("/y.mp3")->artist, 3u);
}

}  // namespace
}  // namespace murvane
