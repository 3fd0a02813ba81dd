#include "platform/file_identity.h"

#include <cerrno>

namespace murvane {

std::optional<FileStamp> StampOf(const Text& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return StampOf(info);
}

StampLookup LookUpStamp(const Text& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {std::nullopt, errno};
    return {StampOf(info), 0};
}

FileStamp StampOf(const struct stat& info) {
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    return FileStamp{
        FileId{info.st_dev, info.st_ino}, static_cast<long long>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec,
        S_ISREG(info.st_mode)};
}

}  // namespace murvane
