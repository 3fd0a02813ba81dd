#include "platform/file_operations.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "support/change_clock.h"
#include "support/other_file_system.h"
#include "support/scripted_faults.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"

namespace murvane {

void PrintTo(const FileResult& result, std::ostream* out) {
    *out << "{step " << static_cast<int>(result.step) << ", errno " << result.error << "}";
}

namespace {

using testing::Fault;
using testing::PassTheChangeClock;
using testing::ScriptedFaults;
using testing::SnapshotOf;
using testing::TempDir;
using testing::TreeSnapshot;

// How a copy makes its file: unnamed; named, where the file system refuses unnamed files; or at
// its final name, where it can give a finished file no name either.
enum class CopyKind { Unnamed, Named, Exclusive };
const CopyKind kCopyKinds[] = {CopyKind::Unnamed, CopyKind::Named, CopyKind::Exclusive};

// Answers as a file system that makes copies of the given kind would, after the scripted faults.
class FileSystemOfKind : public FaultInjector {
  public:
    FileSystemOfKind(CopyKind kind, std::vector<Fault> faults)
        : kind_(kind), scripted(std::move(faults)) {}
    int ErrorAt(FileStep step) override {
        if (const int error = scripted.ErrorAt(step); error != 0) return error;
        if (kind_ != CopyKind::Unnamed && step == FileStep::CopyCreate) return EOPNOTSUPP;
        if (kind_ == CopyKind::Exclusive && step == FileStep::Rename) return EINVAL;
        if (kind_ == CopyKind::Exclusive && step == FileStep::RenameLink) return EPERM;
        return 0;
    }

  private:
    CopyKind kind_;

  public:
    ScriptedFaults scripted;
};

struct Attributes {
    mode_t mode;
    struct timespec modified;
    nlink_t links;
};

Attributes AttributesOf(const Text& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return {info.st_mode, info.st_mtim, info.st_nlink};
}

class FileOperationsTest : public ::testing::Test {
  protected:
    FileOperationsTest() {
        // Larger than one copy chunk, so that a copy can fail half-way.
        source_ = tree_.Write("music/song.mp3", std::string(3 << 20, 'm') + "end");
        target_ = tree_.MakeDir("target") + "/song.mp3";
        // Permission bits and a time that a fresh file would not have by chance.
        chmod(source_.c_str(), 0640);
        const struct timespec times[2] = {{1000000000, 123456789}, {1111111111, 987654321}};
        utimensat(AT_FDCWD, source_.c_str(), times, 0);
        before_ = SnapshotOf(tree_.Path());
    }

    // Expects `copy` to hold the source's bytes, permission bits and modification time.
    void ExpectSameFile(const Text& copy) const {
        std::ifstream in(copy, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_TRUE(bytes == before_.at("music/song.mp3")) << copy << " holds other bytes";
        const Attributes attributes = AttributesOf(copy);
        EXPECT_EQ(attributes.mode & 07777, 0640u);
        EXPECT_EQ(attributes.modified.tv_sec, 1111111111);
        EXPECT_EQ(attributes.modified.tv_nsec, 987654321);
    }

    TempDir tree_;
    Text source_;
    Text target_;
    TreeSnapshot before_;
};

TEST_F(FileOperationsTest, AFailedCopyLeavesNoPartialFileAtAnyStep) {
    const Fault faults[] = {
        {FileStep::CopyRead, 1, EIO},          {FileStep::CopyRead, 2, EIO},
        {FileStep::CopyWrite, 2, ENOSPC},      {FileStep::CopyAttributes, 1, EPERM},
        {FileStep::CopySync, 1, EIO},          {FileStep::CopyName, 1, EEXIST},
        {FileStep::CopySyncDirectory, 1, EIO}, {FileStep::CopyCheck, 1, ESTALE},
    };
    for (const CopyKind kind : kCopyKinds) {
        for (const Fault& fault : faults) {
            FileSystemOfKind injector(kind, {fault});
            PosixFileOperations files(&injector);
            EXPECT_EQ(files.Copy(source_, target_), FileResult::Failed(fault.step, fault.error));
            EXPECT_EQ(SnapshotOf(tree_.Path()), before_)
                << static_cast<int>(kind) << " " << static_cast<int>(fault.step);
        }
    }
}

TEST_F(FileOperationsTest, ACopyEndedWithTheProcessHalfWayLeavesNothing) {
    ScriptedFaults injector({{FileStep::CopyWrite, 2, EIO}});
    injector.onFault = [](FileStep) { _exit(3); };
    PosixFileOperations files(&injector);
    EXPECT_EXIT(files.Copy(source_, target_), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(SnapshotOf(tree_.Path()), before_);
}

TEST_F(FileOperationsTest, ACompleteCopyCarriesBytesModeAndTimeAndNeverReplaces) {
    for (const CopyKind kind : kCopyKinds) {
        FileSystemOfKind injector(kind, {});
        PosixFileOperations files(&injector);
        ASSERT_EQ(files.Copy(source_, target_), FileResult::Done());
        ExpectSameFile(target_);
        EXPECT_EQ(SnapshotOf(tree_.Path()).size(), before_.size() + 1) << "no temporary is left";

        const Text other = tree_.Write("other/song.mp3", "other bytes");
        // Where names cannot be given, the exclusive creation of the final name refuses.
        const bool exclusive = kind == CopyKind::Exclusive;
        EXPECT_EQ(files.Copy(other, target_),
                  exclusive ? FileResult::Failed(FileStep::CopyExclusive, EEXIST)
                            : FileResult::Failed(FileStep::CopyName, EEXIST));
        EXPECT_EQ(files.Rename(other, target_),
                  exclusive ? FileResult::Failed(FileStep::RenameLink, EPERM)
                            : FileResult::Failed(FileStep::Rename, EEXIST));
        ExpectSameFile(target_);
        std::filesystem::remove_all(tree_.Path("other"));
        std::filesystem::remove(target_);
    }
}

TEST_F(FileOperationsTest, ACopyToAnotherFileSystemIsWholeAndARenameThereIsRefused) {
    const auto elsewhere = testing::OtherFileSystem();
    if (!elsewhere) GTEST_SKIP() << "no second file system is at hand";
    TempDir other(*elsewhere);
    const Text target = other.Dir() + "song.mp3";
    PosixFileOperations files;
    EXPECT_EQ(files.Rename(source_, target), FileResult::Failed(FileStep::Rename, EXDEV));
    ASSERT_EQ(files.Copy(source_, target), FileResult::Done());
    ExpectSameFile(target);
    EXPECT_EQ(SnapshotOf(other.Path()).size(), 1u);
}

// Where the file system refuses no-replace renames, a rename becomes a link and an unlink.
TEST_F(FileOperationsTest, TheLinkFallbackLeavesTheFileUnderOneName) {
    ScriptedFaults refused({{FileStep::Rename, 1, EINVAL}});
    ASSERT_EQ(PosixFileOperations(&refused).Rename(source_, target_), FileResult::Done());
    EXPECT_FALSE(std::filesystem::exists(source_));
    EXPECT_EQ(AttributesOf(target_).links, 1u);

    ScriptedFaults unlinkFails(
        {{FileStep::Rename, 1, EINVAL}, {FileStep::RenameUnlink, 1, EACCES}});
    EXPECT_EQ(PosixFileOperations(&unlinkFails).Rename(target_, source_),
              FileResult::Failed(FileStep::RenameUnlink, EACCES));
    EXPECT_FALSE(std::filesystem::exists(source_));
    EXPECT_EQ(AttributesOf(target_).links, 1u);
}

TEST_F(FileOperationsTest, EachFailureNamesItsStepAndReason) {
    const Text gone = tree_.Dir() + "music/gone.mp3";
    const Text nowhere = tree_.Dir() + "vanished/song.mp3";
    const Text directory = tree_.MakeDir("music/folder.mp3");
    PosixFileOperations files;
    const struct {
        const char* what;
        std::function<FileResult()> operation;
        FileResult expected;
    } cases[] = {
        {"delete a missing file", [&] { return files.Delete(gone); },
         FileResult::Failed(FileStep::Delete, ENOENT)},
        {"rename a missing file", [&] { return files.Rename(gone, target_); },
         FileResult::Failed(FileStep::Rename, ENOENT)},
        {"copy a missing file", [&] { return files.Copy(gone, target_); },
         FileResult::Failed(FileStep::CopyOpen, ENOENT)},
        {"rename into a missing directory", [&] { return files.Rename(source_, nowhere); },
         FileResult::Failed(FileStep::Rename, ENOENT)},
        {"copy into a missing directory", [&] { return files.Copy(source_, nowhere); },
         FileResult::Failed(FileStep::CopyCreate, ENOENT)},
        {"delete a directory", [&] { return files.Delete(directory); },
         FileResult::Failed(FileStep::Delete, EISDIR)},
        {"rename a directory", [&] { return files.Rename(directory, target_); },
         FileResult::Failed(FileStep::Rename, EISDIR)},
        {"copy a directory", [&] { return files.Copy(directory, target_); },
         FileResult::Failed(FileStep::CopyOpen, EISDIR)},
    };
    const TreeSnapshot withDirectory = SnapshotOf(tree_.Path());
    for (const auto& c : cases) {
        EXPECT_EQ(c.operation(), c.expected) << c.what;
        EXPECT_EQ(SnapshotOf(tree_.Path()), withDirectory) << c.what;
    }
}

// Makes a directory refuse changes for as long as it lives: by its permissions for an ordinary
// user, and by the immutable attribute for root, whom permissions do not stop.
class ReadOnlyDirectory {
  public:
    explicit ReadOnlyDirectory(const std::filesystem::path& path) : path_(path) {
        if (geteuid() != 0) {
            std::filesystem::permissions(
                path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            locked_ = true;
            return;
        }
        fd_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            locked_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ReadOnlyDirectory() {
        if (fd_ >= 0) {
            int flags = 0;
            if (ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
            close(fd_);
        }
    }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
    bool Locked() const { return locked_; }
    // The errno of a refused change: permissions answer EACCES, the immutable attribute EPERM.
    int Refusal() const { return fd_ >= 0 ? EPERM : EACCES; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool locked_ = false;
};

TEST_F(FileOperationsTest, AReadOnlyDirectoryRefusesWithoutLoss) {
    ReadOnlyDirectory music(tree_.Path("music"));
    if (!music.Locked()) GTEST_SKIP() << "this file system cannot make the directory read-only";
    PosixFileOperations files;
    EXPECT_EQ(files.Delete(source_), FileResult::Failed(FileStep::Delete, music.Refusal()));
    EXPECT_EQ(files.Rename(source_, target_),
              FileResult::Failed(FileStep::Rename, music.Refusal()));
    ASSERT_EQ(files.Copy(source_, target_), FileResult::Done()) << "reading is still allowed";
    EXPECT_EQ(files.Copy(target_, tree_.Dir() + "music/back.mp3"),
              FileResult::Failed(FileStep::CopyCreate, music.Refusal()));
    std::filesystem::remove(target_);
    EXPECT_EQ(SnapshotOf(tree_.Path()), before_);
}

// A move that has copied its file but cannot delete the source takes the copy back.
TEST_F(FileOperationsTest, AMoveIsWholeOrNotAtAll) {
    ScriptedFaults acrossDevices({{FileStep::Rename, 1, EXDEV}});
    PosixFileOperations files(&acrossDevices);
    ASSERT_EQ(MoveFile(files, source_, target_), FileResult::Done());
    EXPECT_FALSE(std::filesystem::exists(source_)) << "the source goes once copied";
    ExpectSameFile(target_);

    ScriptedFaults sourceStays({{FileStep::Rename, 1, EXDEV}, {FileStep::Delete, 1, EACCES}});
    PosixFileOperations stuck(&sourceStays);
    const TreeSnapshot moved = SnapshotOf(tree_.Path());
    const Text back = tree_.Dir() + "music/song.mp3";
    EXPECT_EQ(MoveFile(stuck, target_, back), FileResult::Failed(FileStep::Delete, EACCES));
    EXPECT_EQ(SnapshotOf(tree_.Path()), moved);
}

// Someone else removed the source between the copy and its deletion: the copy is all that is
// left of the file, so it stays.
TEST_F(FileOperationsTest, AMoveKeepsItsCopyWhenTheSourceVanishedMeanwhile) {
    ScriptedFaults sourceGone({{FileStep::Rename, 1, EXDEV}, {FileStep::Delete, 1, ENOENT}});
    sourceGone.onFault = [this](FileStep step) {
        if (step == FileStep::Delete) std::filesystem::remove(source_);
    };
    PosixFileOperations files(&sourceGone);
    EXPECT_EQ(MoveFile(files, source_, target_), FileResult::Done());
    ExpectSameFile(target_);
}

TEST_F(FileOperationsTest, AMoveOntoATakenNameCopiesNothing) {
    tree_.Write("target/song.mp3", "taken");
    ScriptedFaults copyFails({{FileStep::CopyOpen, 1, EIO}});
    PosixFileOperations files(&copyFails);
    EXPECT_EQ(MoveFile(files, source_, target_), FileResult::Failed(FileStep::Rename, EEXIST));
}

// Where nothing can name a finished file, the copy is made at its final name and removed whole
// when any step of it fails.
TEST_F(FileOperationsTest, ACopyMadeAtItsFinalNameIsRemovedWholeOnAnyFailure) {
    // The named temporary comes first: five reads and four writes, then naming it is refused.
    const Fault faults[] = {
        {FileStep::CopyExclusive, 1, EEXIST}, {FileStep::CopyRead, 7, EIO},
        {FileStep::CopyWrite, 6, ENOSPC},     {FileStep::CopyAttributes, 2, EPERM},
        {FileStep::CopySync, 2, EIO},         {FileStep::CopySyncDirectory, 1, EIO},
        {FileStep::CopyCheck, 1, ESTALE},
    };
    for (const Fault& fault : faults) {
        FileSystemOfKind injector(CopyKind::Exclusive, {fault});
        PosixFileOperations files(&injector);
        EXPECT_EQ(files.Copy(source_, target_), FileResult::Failed(fault.step, fault.error));
        EXPECT_EQ(SnapshotOf(tree_.Path()), before_) << static_cast<int>(fault.step);
    }
}

// A file written to while it is copied would leave a copy of neither its old bytes nor its new
// ones, and the move would then delete the only whole file: the copy goes, the source stays.
TEST_F(FileOperationsTest, ASourceChangedDuringTheCopyFailsTheCopyAndTheMove) {
    const std::string old = before_.at("music/song.mp3");
    const struct {
        const char* what;
        std::function<void()> change;
        std::map<std::string, std::optional<std::string>> after;  // none: gone
    } cases[] = {
        {"appended to",
         [&] { std::ofstream(source_, std::ios::app) << "more"; },
         {{"music/song.mp3", old + "more"}}},
        {"retagged in place with its time put back",
         [&] {
             PassTheChangeClock(tree_, StampOf(source_)->changedNs);
             const struct stat info = [&] {
                 struct stat s {};
                 stat(source_.c_str(), &s);
                 return s;
             }();
             const int fd = open(source_.c_str(), O_WRONLY);
             ASSERT_EQ(pwrite(fd, "TAG", 3, 0), 3);
             close(fd);
             const struct timespec times[2] = {info.st_atim, info.st_mtim};
             utimensat(AT_FDCWD, source_.c_str(), times, 0);
         },
         {{"music/song.mp3", "TAG" + old.substr(3)}}},
        {"replaced under its name",
         [&] { std::filesystem::rename(tree_.Write("music/new.mp3", "new song"), source_); },
         {{"music/song.mp3", "new song"}}},
        {"removed", [&] { std::filesystem::remove(source_); }, {{"music/song.mp3", std::nullopt}}},
        // The file copied is untouched, but its path now leads to another one, which the move
        // would delete in its stead.
        {"moved away with its folder, another in its place",
         [&] {
             std::filesystem::rename(tree_.Path("music"), tree_.Path("music-old"));
             tree_.Write("music/song.mp3", "new song");
         },
         {{"music/song.mp3", "new song"}, {"music-old/", ""}, {"music-old/song.mp3", old}}},
    };
    for (const bool move : {false, true}) {
        for (const CopyKind kind : kCopyKinds) {
            for (const auto& c : cases) {
                std::filesystem::remove_all(tree_.Path("music-old"));
                tree_.Write("music/song.mp3", old);
                chmod(source_.c_str(), 0640);
                // The change comes between two reads of the copy.
                std::vector<Fault> faults = {{FileStep::CopyRead, 2, 0}};
                if (move) faults.push_back({FileStep::Rename, 1, EXDEV});
                FileSystemOfKind injector(kind, faults);
                injector.scripted.onFault = [&](FileStep step) {
                    if (step == FileStep::CopyRead) c.change();
                };
                PosixFileOperations files(&injector);
                const FileResult result =
                    move ? MoveFile(files, source_, target_) : files.Copy(source_, target_);
                EXPECT_EQ(result, FileResult::SourceChanged()) << c.what;
                EXPECT_TRUE(result.IsSourceChanged());
                TreeSnapshot expected = before_;
                for (const auto& [path, bytes] : c.after) {
                    if (bytes)
                        expected[path] = *bytes;
                    else
                        expected.erase(path);
                }
                EXPECT_EQ(SnapshotOf(tree_.Path()), expected)
                    << c.what << (move ? ", moved" : ", copied") << " " << static_cast<int>(kind);
            }
        }
    }
}

// A run killed while it wrote a named temporary leaves it behind; the next copy into that folder
// clears it once it is surely nobody's copy in progress.
TEST_F(FileOperationsTest, ACopyThroughANamedTemporaryClearsLeftoversOlderThanAnHour) {
    tree_.Write("target/.murvane-copy-Ab3dE9", "half a song");
    const TreeSnapshot withLeftover = SnapshotOf(tree_.Path());
    for (const CopyKind kind : {CopyKind::Named, CopyKind::Exclusive}) {
        FileSystemOfKind injector(kind, {});
        ASSERT_EQ(PosixFileOperations(&injector).Copy(source_, target_), FileResult::Done());
        std::filesystem::remove(target_);
        EXPECT_EQ(SnapshotOf(tree_.Path()), withLeftover) << "a young one may be in progress";
    }
    FileSystemOfKind injector(CopyKind::Named, {});
    PosixFileOperations later(&injector, [] { return std::time(nullptr) + 2 * 60 * 60; });
    ASSERT_EQ(later.Copy(source_, target_), FileResult::Done());
    ExpectSameFile(target_);
    TreeSnapshot expected = before_;
    expected["target/song.mp3"] = before_.at("music/song.mp3");
    EXPECT_EQ(SnapshotOf(tree_.Path()), expected);
}

}  // namespace
}  // namespace murvane
