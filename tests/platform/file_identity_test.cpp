/*
 * Tests FileStamp, the stamp StampOf takes of a file, and the path helpers IsSymbolicLink and
 * SameFile. Stamps must differ when any one field changes, agree whether taken through a
 * descriptor or a path, and change for an in-place rewrite whose size and modification time are
 * restored. The identity test builds a hard link, a symbolic link, a dangling link and a
 * roundabout path in a TempDir and checks each against one song.
 */
#include "platform/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/change_clock.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

using testing::PassTheChangeClock;
using testing::TempDir;

// Stamps a file through fstat on an open descriptor rather than by path, for comparison with
// StampOf(path); a failed open or fstat gives nullopt, and the descriptor is closed either way.
std::optional<FileStamp> StampOfDescriptor(const Text& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    const bool examined = fstat(fd, &info) == 0;
    close(fd);
    return examined ? std::optional(StampOf(info)) : std::nullopt;
}

TEST(FileStamp, DiffersInAnyOfItsParts) {
    // Every field holds a distinct nonzero value, so each change below alters exactly one field.
    const FileStamp seen{FileId{8, 4711}, 3000, 1'111'111'111'987'654'321, true,
                         1'222'222'222'123'456'789};
    const struct {
        const char* what;
        std::function<void(FileStamp&)> change;
    } cases[] = {
        {"the modification time by a nanosecond", [](FileStamp& s) { s.modifiedNs += 1; }},
        {"the change time alone", [](FileStamp& s) { s.changedNs += 1; }},
        {"the change time by a second", [](FileStamp& s) { s.changedNs += 1'000'000'000; }},
        {"the inode", [](FileStamp& s) { s.id.inode += 1; }},
        {"the device", [](FileStamp& s) { s.id.device += 1; }},
        {"the size", [](FileStamp& s) { s.size += 1; }},
        {"the kind", [](FileStamp& s) { s.regular = false; }},
    };
    for (const auto& c : cases) {
        FileStamp now = seen;
        c.change(now);
        EXPECT_FALSE(now == seen) << c.what;
    }
    // A copy equals the original, so the inequalities above come from the changes alone.
    EXPECT_TRUE(FileStamp(seen) == seen);
}

TEST(FileStamp, ByDescriptorAndByPathAgreeForAnUntouchedFile) {
    TempDir tree;
    const Text song = tree.Write("song.mp3", "ID3 some bytes");
    const std::optional<FileStamp> byPath = StampOf(song);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(StampOfDescriptor(song), byPath);
    EXPECT_EQ(StampOf(song), byPath) << "reading the file changes nothing in its stamp";
    // A nonzero change time shows the stamp carries the file's real change time, not an unset
    // zero.
    EXPECT_NE(byPath->changedNs, 0);
}

// A tag editor that rewrites a tag in place to the same length and puts the modification time
// back leaves size and times as they were; only the change time tells.
TEST(FileStamp, AFileRetaggedInPlaceWithItsTimePutBackNoLongerMatches) {
    TempDir tree;
    const Text song = tree.Write("song.mp3", "TAGold title");
    // utimensat takes the access time first and then the modification time; fixing both gives a
    // known modification time to restore after the rewrite.
    const struct timespec times[2] = {{1000000000, 0}, {1111111111, 987654321}};
    ASSERT_EQ(utimensat(AT_FDCWD, song.c_str(), times, 0), 0);
    const std::optional<FileStamp> scanned = StampOf(song);
    ASSERT_TRUE(scanned);

    // Given the scanned change time, so that the rewrite below lands at a change time the scan did
    // not see.
    PassTheChangeClock(tree, scanned->changedNs);
    // Both contents are twelve bytes long, so the size stays the same.
    tree.Write("song.mp3", "TAGnew title");
    ASSERT_EQ(utimensat(AT_FDCWD, song.c_str(), times, 0), 0);
    const std::optional<FileStamp> now = StampOf(song);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->size, scanned->size);
    EXPECT_EQ(now->modifiedNs, scanned->modifiedNs);
    // Only changedNs differs now, and that alone must break equality.
    EXPECT_NE(now, scanned);
}

TEST(FileIdentity, TellsLinksAndOnePhysicalFile) {
    TempDir tree;
    const Text song = tree.Write("music/song.mp3", "bytes");
    const Text twin = tree.Write("music/twin.mp3", "bytes");
    const Text hardLink = tree.Dir() + "hard.mp3";
    const Text symbolic = tree.Dir() + "symbolic.mp3";
    const Text dangling = tree.Dir() + "dangling.mp3";
    const Text missing = tree.Dir() + "missing.mp3";
    // A hard link shares the inode, so SameFile must hold even though the name differs.
    ASSERT_EQ(link(song.c_str(), hardLink.c_str()), 0);
    std::filesystem::create_symlink(song, symbolic);
    std::filesystem::create_symlink(missing, dangling);
    // The .. step leads back into music, so this spelling names the song itself.
    const Text roundabout = tree.Dir() + "music/../music/song.mp3";

    const struct {
        Text path;
        bool symbolicLink;
        bool sameAsSong;
    } cases[] = {
        {song, false, true},     {roundabout, false, true},  {hardLink, false, true},
        {symbolic, true, true},  {twin, false, false},       {dangling, true, false},
        {missing, false, false}, {tree.Dir(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSymbolicLink(c.path), c.symbolicLink) << c.path;
        // Both argument orders are checked, since SameFile must give the same answer either way.
        EXPECT_EQ(SameFile(song, c.path), c.sameAsSong) << c.path;
        EXPECT_EQ(SameFile(c.path, song), c.sameAsSong) << c.path;
    }
    // Two missing paths are not one file, even when both spell the same path.
    EXPECT_FALSE(SameFile(missing, missing)) << "nothing is not one file";
}

}  // namespace
}  // namespace murvane
