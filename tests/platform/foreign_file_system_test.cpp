// Moves onto the file systems music comes on from Windows: FAT, exFAT and NTFS, by the kernel and
// by FUSE drivers, each mounted for real from a fresh image.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/file_operations.h"
#include "platform/file_system_type.h"
#include "platform/pseudo_file_system.h"
#include "scratch_mount.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"

namespace murvane {

// Defined with the file operations' own tests.
void PrintTo(const FileResult& result, std::ostream* out);

namespace {

using testing::MountKind;
using testing::ScratchMount;
using testing::SnapshotOf;
using testing::TempDir;
using testing::TreeSnapshot;

class ForeignFileSystemTest : public ::testing::TestWithParam<MountKind> {
  protected:
    void SetUp() override {
        if (!mount_.Mounted()) GTEST_SKIP() << mount_.Why();
        // Larger than one copy chunk, with a mode and a time FAT cannot hold exactly.
        bytes_ = std::string(3 << 20, 's') + "end";
        source_ = local_.Write("music/Some Song.mp3", bytes_);
        chmod(source_.c_str(), 0640);
        const struct timespec times[2] = {{1000000000, 123456789}, {1111111111, 987654321}};
        utimensat(AT_FDCWD, source_.c_str(), times, 0);
    }

    // Moves `from` to `to` and expects the whole file to have gone from the one tree to the other.
    void ExpectMoved(const TempDir& fromTree, const Text& from, const std::filesystem::path& toRoot,
                     const Text& to, const std::string& relativeTo) {
        TreeSnapshot fromExpected = SnapshotOf(fromTree.Path());
        fromExpected.erase(std::filesystem::path(from).lexically_relative(fromTree.Path()));
        TreeSnapshot toExpected = SnapshotOf(toRoot);
        toExpected[relativeTo] = bytes_;

        PosixFileOperations files;
        ASSERT_EQ(MoveFile(files, from, to), FileResult::Done()) << from << " -> " << to;
        EXPECT_EQ(SnapshotOf(toRoot), toExpected);
        EXPECT_EQ(SnapshotOf(fromTree.Path()), fromExpected);
    }

    TempDir local_;
    ScratchMount mount_{GetParam()};
    std::string bytes_;
    Text source_;
};

TEST_P(ForeignFileSystemTest, IsWalkedAndHoldsNoUnixAttributes) {
    EXPECT_FALSE(IsPseudoFileSystem(mount_.Dir()));
    const std::optional<long> type = FileSystemTypeOf(mount_.Dir());
    ASSERT_TRUE(type);
    EXPECT_TRUE(HoldsNoUnixAttributes(*type)) << std::hex << *type;
}

TEST_P(ForeignFileSystemTest, AFileMovesInAroundAndOutWhole) {
    ExpectMoved(local_, source_, mount_.Path(), mount_.Dir() + "Some Song.mp3", "Some Song.mp3");

    // Within the mount: a rename, or whatever the driver allows in its place.
    std::filesystem::create_directory(mount_.Path() / "kept");
    const Text inside = mount_.Dir() + "Some Song.mp3";
    const TreeSnapshot mounted = SnapshotOf(mount_.Path());
    PosixFileOperations files;
    ASSERT_EQ(MoveFile(files, inside, mount_.Dir() + "kept/Some Song.mp3"), FileResult::Done());
    TreeSnapshot expected = mounted;
    expected.erase("Some Song.mp3");
    expected["kept/Some Song.mp3"] = bytes_;
    EXPECT_EQ(SnapshotOf(mount_.Path()), expected);

    // Out again: the stamp the copy checks must hold still on the driver's side.
    TempDir back;
    ASSERT_EQ(MoveFile(files, mount_.Dir() + "kept/Some Song.mp3", back.Dir() + "Some Song.mp3"),
              FileResult::Done());
    expected.erase("kept/Some Song.mp3");
    EXPECT_EQ(SnapshotOf(mount_.Path()), expected);
    EXPECT_EQ(SnapshotOf(back.Path()), (TreeSnapshot{{"Some Song.mp3", bytes_}}));
}

TEST_P(ForeignFileSystemTest, AMoveOntoATakenNameChangesNothing) {
    const Text taken = mount_.Dir() + "Some Song.mp3";
    { std::ofstream(taken, std::ios::binary) << "the file already there"; }
    const TreeSnapshot localBefore = SnapshotOf(local_.Path());
    const TreeSnapshot mountedBefore = SnapshotOf(mount_.Path());
    PosixFileOperations files;
    const FileResult result = MoveFile(files, source_, taken);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error, EEXIST);
    EXPECT_EQ(SnapshotOf(local_.Path()), localBefore);
    EXPECT_EQ(SnapshotOf(mount_.Path()), mountedBefore);
}

INSTANTIATE_TEST_SUITE_P(Mounts, ForeignFileSystemTest,
                         ::testing::Values(MountKind::FatByFuse, MountKind::FatByKernel,
                                           MountKind::ExfatByFuse, MountKind::NtfsByFuse),
                         [](const auto& mount) { return testing::NameOf(mount.param); });

}  // namespace
}  // namespace murvane
