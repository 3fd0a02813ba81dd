// The file-system changes a disposal makes. None of them ever replaces an existing file, a failed
// copy leaves nothing behind, and every result says at which step and why an operation failed.
// Behind an interface so that tests can make any step fail.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <optional>

#include "platform/file_identity.h"
#include "text/text.h"

namespace murvane {

// The steps of the operations below, named in their results and chosen by a fault injector.
enum class FileStep {
    None,
    Delete,
    Rename,
    RenameLink,     // the fallback where no-replace renames are refused: a second name...
    RenameUnlink,   // ...and the removal of the first
    CopyOpen,       // opening and inspecting the source
    CopyCreate,     // the unnamed file in the target directory
    CopyTemporary,  // a named temporary file, where the file system refuses unnamed ones
    CopyExclusive,  // the final name made at once, where no finished file can be given a name
    CopyRead,
    CopyWrite,
    CopyAttributes,  // permission bits and times
    CopySync,
    CopyName,
    CopySyncDirectory,  // the target directory, so that the new name outlives a power cut
    CopyCheck,          // the source, once the copy is whole, against how it was when it began
    MoveUndo,           // removing a move's copy again when its source cannot be deleted
    TrashSource,        // the file to be trashed: its directory or itself cannot be examined
    TrashFolder,        // no trash directory on the file's mount can be found, made or trusted
    TrashInfo,          // the trash's record of the file (its .trashinfo) cannot be written
};

// What an operation did: nothing failed, or the step that failed with its errno.
struct FileResult {
    FileStep step = FileStep::None;
    int error = 0;

    static FileResult Done() { return {}; }
    static FileResult Failed(FileStep step, int error) { return {step, error}; }
    // The source was written to, replaced or removed while it was copied: the copy is gone
    // again and the source is as that change left it.
    static FileResult SourceChanged() { return {FileStep::CopyCheck, ESTALE}; }
    bool Ok() const { return error == 0; }
    bool IsSourceChanged() const { return step == FileStep::CopyCheck; }
    bool operator==(const FileResult&) const = default;
};

class FileOperations {
  public:
    virtual ~FileOperations() = default;
    // What the path leads to now, links followed; none when nothing is there. The disposal
    // checks a file against what the scan saw through it, just before it acts.
    virtual std::optional<FileStamp> Stamp(const Text& path) { return StampOf(path); }
    virtual FileResult Delete(const Text& path) = 0;
    // Sends the file (a link itself, not what it leads to) to the desktop's trash of its mount;
    // `trashedPath` is where it went.
    virtual FileResult Trash(const Text& path, Text& trashedPath);
    // Fails when `to` exists, when `from` is a directory, or when they lie on two file systems.
    virtual FileResult Rename(const Text& from, const Text& to) = 0;
    // Writes the whole file, with its permission bits and times, where no name can see it, and
    // names it `to` only when every byte is on disk; fails when `to` exists. When the named copy
    // and its directory entry are on disk, the source must still be the file it was when the
    // copy began (same stamp, by its descriptor and by its path), else the copy is removed and
    // the result is SourceChanged().
    virtual FileResult Copy(const Text& from, const Text& to) = 0;
};

// Says what failed and why, in words for a log: "rename: File exists (EEXIST)"; empty when
// nothing failed. Safe on any thread.
Text DescribeFileResult(const FileResult& result);

// A rename, or else a complete copy followed by the deletion of the source. All or nothing: when
// the source stays, so does nothing at `to`.
FileResult MoveFile(FileOperations& files, const Text& from, const Text& to);

class FaultInjector {
  public:
    virtual ~FaultInjector() = default;
    // Asked before each step; an errno other than 0 makes the step fail with it.
    virtual int ErrorAt(FileStep step) = 0;
};

// Seconds since the epoch; replaced in tests to age the files a copy finds.
using WallClock = std::time_t (*)();

// Renames the entry `from` of the directory open as `fromDir` to `to` in `toDir` (AT_FDCWD for
// paths) without ever replacing `to`, through renameat2's no-replace flag, or a hard link and an
// unlink where the file system refuses the flag. `faults` may make any of the steps fail.
FileResult RenameWithoutReplacing(int fromDir, const Text& from, int toDir, const Text& to,
                                  FaultInjector* faults = nullptr);

class PosixFileOperations : public FileOperations {
  public:
    PosixFileOperations() = default;
    explicit PosixFileOperations(FaultInjector* faults, WallClock now = &RealTime)
        : faults_(faults), now_(now) {}

    FileResult Delete(const Text& path) override;
    FileResult Rename(const Text& from, const Text& to) override;
    FileResult Copy(const Text& from, const Text& to) override;

  private:
    // Runs one system call as `step` (unless a fault takes its place) and answers its errno, or 0.
    template <typename Call>
    int Attempt(FileStep step, Call call);
    static std::time_t RealTime();
    FileResult CopyNamed(int source, const struct stat& info, const Text& to);
    FileResult CopyUnnamed(int source, const struct stat& info, const Text& to);
    FileResult CopyViaTemporary(int source, const struct stat& info, const Text& to);
    FileResult CopyExclusive(int source, const struct stat& info, const Text& to);
    FileResult Fill(int source, const struct stat& info, int target);
    FileResult CopyBytes(int from, int to);
    FileResult SetAttributes(int target, const struct stat& info);
    FileResult NameUnnamed(int target, const Text& to);
    FileResult SyncDirectoryOf(const Text& to);
    FileResult CheckUnchanged(int source, const Text& from, const FileStamp& before);

    FaultInjector* faults_ = nullptr;
    WallClock now_ = &RealTime;
};

}  // namespace murvane
