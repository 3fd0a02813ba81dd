/*
 * Tests which magic numbers HoldsNoUnixAttributes accepts. It also checks that IsOnOverlay tells a
 * path on an overlay mount from one in an ordinary temporary directory.
 */
#include "platform/file_system_type.h"

#include <gtest/gtest.h>
#include <linux/magic.h>

#include <filesystem>

#include "platform/file_identity.h"
#include "scratch_mount.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

TEST(FileSystemType, OnlyFileSystemsWithoutUnixAttributesExcuseThem) {
    const struct {
        long magic;
        bool bare;
    } cases[] = {
        {MSDOS_SUPER_MAGIC, true},
        {EXFAT_SUPER_MAGIC, true},
        {0x5346544e, true},  // ntfs
        {0x7366746e, true},  // ntfs3
        {FUSE_SUPER_MAGIC, true},
        {EXT4_SUPER_MAGIC, false},
        {TMPFS_MAGIC, false},
        {BTRFS_SUPER_MAGIC, false},
        {XFS_SUPER_MAGIC, false},
        {0x65735543, false},  // fusectl
        {OVERLAYFS_SUPER_MAGIC, false},
        {NFS_SUPER_MAGIC, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsNoUnixAttributes(c.magic), c.bare) << std::hex << c.magic;
}

TEST(FileSystemType, TellsAnOverlayMount) {
    testing::TempDir tree;
    EXPECT_FALSE(IsOnOverlay(tree.Dir()));
    // A path that does not exist counts as not on an overlay, rather than failing.
    EXPECT_FALSE(IsOnOverlay(tree.Dir() + "missing"));

    testing::ScratchMount overlay(testing::MountKind::Overlay);
    // Without root or the tools the overlay cannot be made, and the test is skipped with
    // ScratchMount's reason.
    if (!overlay.Mounted()) GTEST_SKIP() << overlay.Why();
    { std::ofstream(overlay.LowerDir() + "song.mp3") << "from below"; }
    EXPECT_TRUE(IsOnOverlay(overlay.Dir()));
    EXPECT_TRUE(IsOnOverlay(overlay.Dir() + "song.mp3"));
    // The same file, reached through the lower directory instead of through the mount, is not on
    // an overlay.
    EXPECT_FALSE(IsOnOverlay(overlay.LowerDir() + "song.mp3"));
}

}  // namespace
}  // namespace murvane
