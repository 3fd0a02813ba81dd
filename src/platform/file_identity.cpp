/*
 * Looks files up with stat and lstat and turns the results into FileStamp and FileId values; every
 * lookup but IsSymbolicLink follows symbolic links.
 */
#include "platform/file_identity.h"

#include <cerrno>

namespace murvane {
namespace {

std::int64_t Nanoseconds(const struct timespec& time) {
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    // Seconds and nanoseconds folded into one count: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(time.tv_sec) * kNsPerSecond + time.tv_nsec;
}

}  // namespace

std::optional<FileStamp> StampOf(const Text& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return StampOf(info);
}

StampLookup LookUpStamp(const Text& path) {
    struct stat info {};
    // errno is taken right after the failed stat, before anything can change it.
    if (stat(path.c_str(), &info) != 0) return {std::nullopt, errno};
    return {StampOf(info), 0};
}

FileStamp StampOf(const struct stat& info) {
    // The stamp also records whether the path leads to a regular file.
    return FileStamp{FileId{info.st_dev, info.st_ino}, static_cast<long long>(info.st_size),
                     Nanoseconds(info.st_mtim), S_ISREG(info.st_mode), Nanoseconds(info.st_ctim)};
}

bool IsSymbolicLink(const Text& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<FileId> IdentityOf(const Text& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

bool SameFile(const Text& first, const Text& second) {
    const std::optional<FileId> one = IdentityOf(first);
    // A first path that cannot be looked up never matches anything, not even a second that also
    // cannot.
    return one && one == IdentityOf(second);
}

}  // namespace murvane
