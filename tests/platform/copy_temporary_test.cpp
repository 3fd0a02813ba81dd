/*
 * Checks how copy temporaries are named and recognised, and which leftovers the cleanup removes.
 * The cleanup takes the current time as an argument, so the test moves that time an hour or two
 * ahead instead of waiting. Snapshots of the whole tree are compared before and after, to show
 * that nothing except the one stale file is touched.
 */
#include "platform/copy_temporary.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "platform/path.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"

namespace murvane {
namespace {

using testing::SnapshotOf;
using testing::TempDir;
using testing::TreeSnapshot;

TEST(CopyTemporary, KnowsItsOwnNamesOnly) {
    TempDir tree;
    Text made = CopyTemporaryPattern(tree.Dir());
    // mkstemp rewrites the pattern's trailing characters in place, so made then names the real
    // file; only the name is needed, so the descriptor is closed at once.
    const int fd = mkstemp(made.data());
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(IsCopyTemporaryName(FileNameOf(made)));
    // Dir() ends in a separator and Path() does not; both must give the same pattern.
    EXPECT_EQ(CopyTemporaryPattern(tree.Path().string()), CopyTemporaryPattern(tree.Dir()));

    const struct {
        Text name;
        bool ours;
    } cases[] = {
        {".murvane-copy-aZ09xY", true}, {".murvane-copy-XXXXXX", true},
        {".murvane-copy-aZ09x", false}, {".murvane-copy-aZ09xYz", false},
        {"murvane-copy-aZ09xY", false}, {".murvane-copy-aZ09x.", false},
        {".murvane-copy-歌曲", false},  {"song.mp3", false},
        {".murvane-copy-", false},      {"", false},
    };
    // A name counts only with the leading dot, the full prefix and exactly six letters or digits
    // after it; five or seven characters, a dot or multibyte characters are refused.
    for (const auto& c : cases) EXPECT_EQ(IsCopyTemporaryName(c.name), c.ours) << c.name;
}

// Only a temporary of this program that nothing touched for over an hour is taken for the
// leftover of an ended run; a younger one may be another run's copy in progress.
TEST(CopyTemporary, RemovesOnlyItsOwnLeftoversOlderThanAnHour) {
    TempDir tree;
    const Text leftover = tree.Write("target/.murvane-copy-Ab3dE9", "half a song");
    tree.Write("target/.murvane-copy-short", "a user's file");
    tree.Write("target/murvane-copy-Ab3dE9", "a user's file");
    tree.Write("target/song.mp3", "a song");
    tree.MakeDir("target/.murvane-copy-D1rect");
    std::filesystem::create_symlink(tree.Dir() + "target/song.mp3",
                                    tree.Dir() + "target/.murvane-copy-L1nked");
    const Text directory = tree.Dir() + "target";
    const TreeSnapshot before = SnapshotOf(tree.Path());
    const std::time_t now = std::time(nullptr);

    EXPECT_EQ(RemoveStaleCopyTemporaries(directory, now), 0);
    // At exactly one hour the file is kept: only an age beyond an hour counts.
    EXPECT_EQ(RemoveStaleCopyTemporaries(directory, now + 60 * 60), 0) << "an hour is not over";
    EXPECT_EQ(SnapshotOf(tree.Path()), before);

    // Of the six entries only the regular file with a proper name goes; the directory, the
    // symbolic link and the wrongly named files stay.
    EXPECT_EQ(RemoveStaleCopyTemporaries(directory, now + 2 * 60 * 60), 1);
    TreeSnapshot expected = before;
    expected.erase("target/.murvane-copy-Ab3dE9");
    EXPECT_EQ(SnapshotOf(tree.Path()), expected);
    // A directory that does not exist removes nothing and is no error.
    EXPECT_EQ(RemoveStaleCopyTemporaries(tree.Dir() + "missing", now + 2 * 60 * 60), 0);
}

}  // namespace
}  // namespace murvane
