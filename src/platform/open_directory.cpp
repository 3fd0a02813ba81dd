/*
 * Holds an O_PATH descriptor on a directory and resolves bare entry names against it. When the
 * open failed, each call uses path_ joined with the name instead.
 */
#include "platform/open_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murvane {

OpenDirectory::OpenDirectory(const Text& path)
    : path_(path), fd_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

OpenDirectory::~OpenDirectory() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<FileStamp> OpenDirectory::StampOf(const Text& name) const {
    // path_ ends in the separator, so concatenation gives the entry's path.
    if (fd_ < 0) return murvane::StampOf(path_ + name);
    struct stat info {};
    // Flags 0 make fstatat follow symbolic links.
    if (::fstatat(fd_, name.c_str(), &info, 0) != 0) return std::nullopt;
    return murvane::StampOf(info);
}

OpenedFile OpenDirectory::OpenFile(const Text& name) const {
    if (fd_ < 0) return OpenRegularFile(path_ + name);
    return OpenRegularFileAt(fd_, name);
}

}  // namespace murvane
