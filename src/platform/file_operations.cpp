#include "platform/file_operations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/copy_temporary.h"
#include "platform/file_system_type.h"
#include "platform/path.h"
#include "platform/trash.h"

namespace murvane {
namespace {

constexpr std::size_t kCopyChunk = 1 << 20;

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The directory a new file for `to` is made in, so that naming it stays on one file system.
Text DirectoryOf(const Text& to) {
    const auto separator = to.rfind(kPathSeparator);
    if (separator == Text::npos) return ".";
    return separator == 0 ? Text(1, kPathSeparator) : to.substr(0, separator);
}

bool IsDirectory(const Text& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Kernels without unnamed files take the flag for a plain directory open; some file systems
// have them but not this kind of file.
bool RefusesUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR;
}

// The answers of file systems that cannot give a finished file a second name: neither a
// no-replace rename nor a hard link.
bool RefusesNaming(const FileResult& named) {
    return named.step == FileStep::RenameLink &&
           (named.error == EPERM || named.error == ENOSYS || named.error == EOPNOTSUPP);
}

// The answers of a file system that cannot hold a mode or a time.
bool CannotHold(int error) {
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

class FileCloser {
  public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() {
        if (fd_ >= 0) close(fd_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    // Closes now, reporting whether the last buffered writes failed.
    bool CloseNow() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

  private:
    int fd_;
};

// Runs one system call as `step` (unless a fault takes its place) and answers its errno, or 0.
template <typename Call>
int AttemptStep(FaultInjector* faults, FileStep step, Call call) {
    if (faults != nullptr) {
        if (const int injected = faults->ErrorAt(step); injected != 0) return injected;
    }
    return call() ? 0 : errno;
}

constexpr const char* kStepNames[] = {
    "none",           "delete",           "rename",
    "rename (link)",  "rename (unlink)",  "copy (open)",
    "copy (create)",  "copy (temporary)", "copy (exclusive)",
    "copy (read)",    "copy (write)",     "copy (attributes)",
    "copy (sync)",    "copy (name)",      "copy (sync directory)",
    "copy (check)",   "move (undo)",      "trash (source)",
    "trash (folder)", "trash (info)",
};
static_assert(std::size(kStepNames) == static_cast<std::size_t>(FileStep::TrashInfo) + 1);

}  // namespace

Text DescribeFileResult(const FileResult& result) {
    if (result.Ok()) return {};
    const char* name = strerrorname_np(result.error);
    const char* description = strerrordesc_np(result.error);
    return Text(kStepNames[static_cast<std::size_t>(result.step)]) + ": " +
           (description ? description : "Unknown error") + " (" +
           (name ? name : NumberText(result.error)) + ")";
}

template <typename Call>
int PosixFileOperations::Attempt(FileStep step, Call call) {
    return AttemptStep(faults_, step, call);
}

FileResult FileOperations::Trash(const Text& path, Text& trashedPath) {
    const TrashResult trashed = TrashFile(path);
    trashedPath = trashed.trashedPath;
    return trashed.file;
}

FileResult PosixFileOperations::Delete(const Text& path) {
    const int error = Attempt(FileStep::Delete, [&] { return unlink(path.c_str()) == 0; });
    return error == 0 ? FileResult::Done() : FileResult::Failed(FileStep::Delete, error);
}

FileResult PosixFileOperations::Rename(const Text& from, const Text& to) {
    // A scanned file that has since been replaced by a directory is not what the user chose.
    if (IsDirectory(from)) return FileResult::Failed(FileStep::Rename, EISDIR);
    return RenameWithoutReplacing(AT_FDCWD, from, AT_FDCWD, to, faults_);
}

// File systems that refuse the no-replace flag get a hard link and an unlink, which cannot
// replace either; when the unlink fails, the new name goes again so that the file never ends up
// under two names.
FileResult RenameWithoutReplacing(int fromDir, const Text& from, int toDir, const Text& to,
                                  FaultInjector* faults) {
    const char* source = from.c_str();
    const char* target = to.c_str();
    int error = AttemptStep(faults, FileStep::Rename, [&] {
        return renameat2(fromDir, source, toDir, target, RENAME_NOREPLACE) == 0;
    });
    if (error == 0) return FileResult::Done();
    if (error != EINVAL && error != ENOSYS) return FileResult::Failed(FileStep::Rename, error);
    error = AttemptStep(faults, FileStep::RenameLink,
                        [&] { return linkat(fromDir, source, toDir, target, 0) == 0; });
    if (error != 0) return FileResult::Failed(FileStep::RenameLink, error);
    error = AttemptStep(faults, FileStep::RenameUnlink,
                        [&] { return unlinkat(fromDir, source, 0) == 0; });
    if (error == 0) return FileResult::Done();
    unlinkat(toDir, target, 0);
    return FileResult::Failed(FileStep::RenameUnlink, error);
}

std::time_t PosixFileOperations::RealTime() {
    return std::time(nullptr);
}

FileResult PosixFileOperations::Copy(const Text& from, const Text& to) {
    int source = -1;
    int error = Attempt(FileStep::CopyOpen, [&] {
        source = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return source >= 0;
    });
    if (error != 0) return FileResult::Failed(FileStep::CopyOpen, error);
    FileCloser sourceCloser(source);
    struct stat info {};
    error = Attempt(FileStep::CopyOpen, [&] {
        if (fstat(source, &info) != 0) return false;
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return S_ISREG(info.st_mode);
    });
    if (error != 0) return FileResult::Failed(FileStep::CopyOpen, error);

    FileResult result = CopyNamed(source, info, to);
    if (!result.Ok()) return result;
    // The move deletes the source next: the name of the copy must be on disk by then, and the
    // copy must hold what the source holds, not what it held before someone wrote to it.
    result = SyncDirectoryOf(to);
    if (result.Ok()) result = CheckUnchanged(source, from, StampOf(info));
    if (!result.Ok()) unlink(to.c_str());
    return result;
}

// A complete copy under the name `to`, made the safest way the target file system allows.
FileResult PosixFileOperations::CopyNamed(int source, const struct stat& info, const Text& to) {
    const FileResult unnamed = CopyUnnamed(source, info, to);
    if (unnamed.step != FileStep::CopyCreate || !RefusesUnnamedFiles(unnamed.error)) {
        return unnamed;
    }
    return CopyViaTemporary(source, info, to);
}

// The copy has no name until it is complete, so that neither a failure nor the end of the
// process at any moment can leave part of a file behind.
FileResult PosixFileOperations::CopyUnnamed(int source, const struct stat& info, const Text& to) {
    int target = -1;
    const int error = Attempt(FileStep::CopyCreate, [&] {
        target = open(DirectoryOf(to).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        return target >= 0;
    });
    if (error != 0) return FileResult::Failed(FileStep::CopyCreate, error);
    FileCloser targetCloser(target);
    const FileResult filled = Fill(source, info, target);
    return filled.Ok() ? NameUnnamed(target, to) : filled;
}

// Gives the complete unnamed file its name. The link through /proc needs no privilege; where
// /proc is not mounted, the empty-path form still works for a privileged process.
FileResult PosixFileOperations::NameUnnamed(int target, const Text& to) {
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(target);
    const int error = Attempt(FileStep::CopyName, [&] {
        if (linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            return true;
        }
        if (errno != ENOENT || access("/proc/self/fd", F_OK) == 0) return false;
        return linkat(target, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0;
    });
    return error == 0 ? FileResult::Done() : FileResult::Failed(FileStep::CopyName, error);
}

// For file systems without unnamed files: a named temporary file beside `to`, removed on any
// failure. Where the file system cannot name it either (no no-replace rename, no hard link: FUSE
// drivers of FAT and exFAT), the final name is made exclusively and filled in place.
FileResult PosixFileOperations::CopyViaTemporary(int source, const struct stat& info,
                                                 const Text& to) {
    RemoveStaleCopyTemporaries(DirectoryOf(to), now_());
    Text temporary = CopyTemporaryPattern(DirectoryOf(to));
    int target = -1;
    int error = Attempt(FileStep::CopyTemporary, [&] {
        target = mkostemp(temporary.data(), O_CLOEXEC);
        return target >= 0;
    });
    if (error != 0) return FileResult::Failed(FileStep::CopyTemporary, error);
    FileCloser targetCloser(target);
    FileResult result = Fill(source, info, target);
    if (result.Ok() && !targetCloser.CloseNow())
        result = FileResult::Failed(FileStep::CopySync, errno);
    bool namingRefused = false;
    if (result.Ok()) {
        error = Attempt(FileStep::CopyName, [&] {
            const FileResult named =
                RenameWithoutReplacing(AT_FDCWD, temporary, AT_FDCWD, to, faults_);
            namingRefused = RefusesNaming(named);
            errno = named.error;
            return named.Ok();
        });
        if (error != 0) result = FileResult::Failed(FileStep::CopyName, error);
    }
    if (!result.Ok()) unlink(temporary.c_str());
    return namingRefused ? CopyExclusive(source, info, to) : result;
}

// The last resort leaves a partial file under the final name only if the process ends during
// the copy; any failure removes it.
FileResult PosixFileOperations::CopyExclusive(int source, const struct stat& info, const Text& to) {
    if (lseek(source, 0, SEEK_SET) != 0) return FileResult::Failed(FileStep::CopyRead, errno);
    int target = -1;
    const int error = Attempt(FileStep::CopyExclusive, [&] {
        target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return target >= 0;
    });
    if (error != 0) return FileResult::Failed(FileStep::CopyExclusive, error);
    FileCloser targetCloser(target);
    FileResult result = Fill(source, info, target);
    if (result.Ok() && !targetCloser.CloseNow())
        result = FileResult::Failed(FileStep::CopySync, errno);
    if (!result.Ok()) unlink(to.c_str());
    return result;
}

FileResult PosixFileOperations::Fill(int source, const struct stat& info, int target) {
    if (const FileResult copied = CopyBytes(source, target); !copied.Ok()) return copied;
    if (const FileResult set = SetAttributes(target, info); !set.Ok()) return set;
    const int error = Attempt(FileStep::CopySync, [&] { return fsync(target) == 0; });
    return error == 0 ? FileResult::Done() : FileResult::Failed(FileStep::CopySync, error);
}

// The mode and times of the source. A file system without Unix attributes refuses some of them
// by nature; anywhere else a refusal is a fault worth failing for.
FileResult PosixFileOperations::SetAttributes(int target, const struct stat& info) {
    const bool bare = HoldsNoUnixAttributes(FileSystemTypeOf(target).value_or(0));
    const auto held = [bare](bool done) { return done || (bare && CannotHold(errno)); };
    const int error = Attempt(FileStep::CopyAttributes, [&] {
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        return held(fchmod(target, info.st_mode & 07777) == 0) &&
               held(futimens(target, times) == 0);
    });
    return error == 0 ? FileResult::Done() : FileResult::Failed(FileStep::CopyAttributes, error);
}

FileResult PosixFileOperations::CopyBytes(int from, int to) {
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        ssize_t got = 0;
        int error = Attempt(FileStep::CopyRead, [&] {
            do {
                got = read(from, buffer.data(), buffer.size());
            } while (got < 0 && errno == EINTR);
            return got >= 0;
        });
        if (error != 0) return FileResult::Failed(FileStep::CopyRead, error);
        if (got == 0) return FileResult::Done();
        error = Attempt(FileStep::CopyWrite,
                        [&] { return WriteAll(to, buffer.data(), static_cast<std::size_t>(got)); });
        if (error != 0) return FileResult::Failed(FileStep::CopyWrite, error);
    }
}

// Directories that cannot be synced (EINVAL) keep their entries by other means.
FileResult PosixFileOperations::SyncDirectoryOf(const Text& to) {
    const int error = Attempt(FileStep::CopySyncDirectory, [&] {
        const int directory = open(DirectoryOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory < 0) return false;
        FileCloser closer(directory);
        return fsync(directory) == 0 || errno == EINVAL;
    });
    return error == 0 ? FileResult::Done() : FileResult::Failed(FileStep::CopySyncDirectory, error);
}

// By the descriptor: the bytes copied are still the file's. By the path: the path still leads to
// that file, so that the deletion that follows removes the file copied and no other.
FileResult PosixFileOperations::CheckUnchanged(int source, const Text& from,
                                               const FileStamp& before) {
    const int error = Attempt(FileStep::CopyCheck, [&] {
        struct stat now {};
        if (fstat(source, &now) != 0) return false;
        errno = FileResult::SourceChanged().error;
        return StampOf(now) == before && StampOf(from) == before;
    });
    return error == 0 ? FileResult::Done() : FileResult::Failed(FileStep::CopyCheck, error);
}

FileResult MoveFile(FileOperations& files, const Text& from, const Text& to) {
    const FileResult renamed = files.Rename(from, to);
    // A copy cannot succeed where the name is taken.
    if (renamed.Ok() || renamed.error == EEXIST) return renamed;
    if (const FileResult copied = files.Copy(from, to); !copied.Ok()) return copied;
    const FileResult deleted = files.Delete(from);
    // A source that vanished meanwhile leaves the copy as the only one: it stays.
    if (deleted.Ok() || deleted.error == ENOENT) return FileResult::Done();
    if (const FileResult undone = files.Delete(to); !undone.Ok()) {
        return FileResult::Failed(FileStep::MoveUndo, undone.error);
    }
    return deleted;
}

}  // namespace murvane
