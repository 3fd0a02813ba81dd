// A directory on another file system than the temporary directory, for moves that cannot rename.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace murvane::testing {

// Shared memory is a file system of its own on most Linux machines; nothing where it is not.
inline std::optional<std::filesystem::path> OtherFileSystem() {
    const std::filesystem::path candidate = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (stat(std::filesystem::temp_directory_path().c_str(), &here) != 0 ||
        stat(candidate.c_str(), &there) != 0 || !S_ISDIR(there.st_mode) ||
        access(candidate.c_str(), W_OK) != 0 || here.st_dev == there.st_dev) {
        return std::nullopt;
    }
    return candidate;
}

}  // namespace murvane::testing
