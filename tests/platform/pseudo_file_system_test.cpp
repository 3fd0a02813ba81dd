/*
 * Tests IsPseudoFileSystem on real paths and IsPseudoFileSystemType on a table of kernel magic
 * numbers. It also checks that a FUSE mount is not counted as pseudo, though one number stands for
 * every FUSE driver.
 */
#include "platform/pseudo_file_system.h"

#include <gtest/gtest.h>
#include <linux/magic.h>

#include "scratch_mount.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

TEST(PseudoFileSystem, KnowsTheKernelsTreesFromOrdinaryOnes) {
    // Both the root of /proc and a directory below it count as pseudo.
    EXPECT_TRUE(IsPseudoFileSystem("/proc/"));
    EXPECT_TRUE(IsPseudoFileSystem("/proc/self/"));
    testing::TempDir tree;
    EXPECT_FALSE(IsPseudoFileSystem(tree.Dir()));
    // A path that does not exist, under an ordinary directory, is answered false rather than
    // treated as pseudo.
    EXPECT_FALSE(IsPseudoFileSystem(tree.Dir() + "missing/"));
}

// The kernel's own names where <linux/magic.h> has them; the rest from the kernel's sources.
TEST(PseudoFileSystem, KnowsEachByTheKernelsNumber) {
    const struct {
        const char* name;
        long magic;
        bool pseudo;
    } cases[] = {
        {"proc", PROC_SUPER_MAGIC, true},
        {"sysfs", SYSFS_MAGIC, true},
        {"devpts", DEVPTS_SUPER_MAGIC, true},
        {"cgroup", CGROUP_SUPER_MAGIC, true},
        {"cgroup2", CGROUP2_SUPER_MAGIC, true},
        {"debugfs", DEBUGFS_MAGIC, true},
        {"tracefs", TRACEFS_MAGIC, true},
        {"securityfs", SECURITYFS_MAGIC, true},
        {"nsfs", NSFS_MAGIC, true},
        {"binfmt_misc", BINFMTFS_MAGIC, true},
        {"bpf", BPF_FS_MAGIC, true},
        {"efivarfs", EFIVARFS_MAGIC, true},
        {"pstore", PSTOREFS_MAGIC, true},
        {"selinuxfs", SELINUX_MAGIC, true},
        {"smackfs", SMACK_MAGIC, true},
        {"apparmorfs", AAFS_MAGIC, true},
        {"resctrl", RDTGROUP_SUPER_MAGIC, true},
        {"mqueue", 0x19800202, true},
        {"configfs", 0x62656570, true},
        {"fusectl", 0x65735543, true},
        {"fuse: ntfs-3g, exfat-fuse, sshfs, rclone", FUSE_SUPER_MAGIC, false},
        {"ext4", EXT4_SUPER_MAGIC, false},
        {"tmpfs", TMPFS_MAGIC, false},
        {"btrfs", BTRFS_SUPER_MAGIC, false},
        {"msdos", MSDOS_SUPER_MAGIC, false},
        {"exfat", EXFAT_SUPER_MAGIC, false},
        {"overlay", OVERLAYFS_SUPER_MAGIC, false},
        {"nfs", NFS_SUPER_MAGIC, false},
        {"cifs", CIFS_SUPER_MAGIC, false},
    };
    // Each case's name is streamed on failure, since the magic number alone would not say which
    // entry broke.
    for (const auto& c : cases) EXPECT_EQ(IsPseudoFileSystemType(c.magic), c.pseudo) << c.name;
}

TEST(PseudoFileSystem, AFuseMountIsWalked) {
    testing::ScratchMount fat(testing::MountKind::FatByFuse);
    if (!fat.Mounted()) GTEST_SKIP() << fat.Why();
    // A FAT mount made by a FUSE driver reports FUSE_SUPER_MAGIC, not a FAT number, and still must
    // be walked.
    EXPECT_EQ(FileSystemTypeOf(fat.Dir()), FUSE_SUPER_MAGIC);
    EXPECT_FALSE(IsPseudoFileSystem(fat.Dir()));
}

}  // namespace
}  // namespace murvane
