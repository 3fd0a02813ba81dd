#include "platform/cache_warming.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace murvane {
namespace {

// The first buffer the tag readers fill.
constexpr off_t kFirstPage = 4096;

}  // namespace

void WarmDirectory(const Text& dir, const std::function<bool(const Text& name)>& wanted,
                   const std::function<bool()>& keepGoing) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return;
    const int dirFd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        if (!keepGoing()) break;
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
        if (!wanted(entry->d_name)) continue;
        // O_NONBLOCK: a fifo under a music name must not hold the reader in open().
        const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        posix_fadvise(fd, 0, kFirstPage, POSIX_FADV_WILLNEED);
        close(fd);
    }
    closedir(listing);
}

}  // namespace murvane
