/*
 * Checks that a search directory path is absolute, exists, is a directory and opens for reading,
 * and answers the kind of trouble together with its errno.
 */
#include "platform/directory_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path.h"

namespace murvane {

DirectoryCheck CheckSearchDirectory(const Text& path) {
    if (path.empty() || path.front() != kPathSeparator) return {DirectoryTrouble::NotAbsolute, 0};
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        // ENOTDIR means a part of the path is not a directory, so the path counts as missing.
        const bool missing = error == ENOENT || error == ENOTDIR;
        return {missing ? DirectoryTrouble::Missing : DirectoryTrouble::Unreadable, error};
    }
    if (!S_ISDIR(info.st_mode)) return {DirectoryTrouble::NotDirectory, ENOTDIR};
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {DirectoryTrouble::Unreadable, errno};
    close(fd);
    return {};
}

}  // namespace murvane
