#include "platform/cache_warming.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace murvane {
namespace {

// What the tag readers read first: a small file whole in its first 8 KiB, a larger one's first
// 4 KiB. One request for 8 KiB serves both; warming only the first page left the second to a
// read of its own in every small file longer than a page.
constexpr off_t kFirstRead = 8192;

}  // namespace

void WarmDirectory(const Text& dir, const std::function<bool(const Text& name)>& wanted,
                   const std::function<bool()>& keepGoing,
                   const std::function<bool(const Text& name, int fd)>& keep) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return;
    const int dirFd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        if (!keepGoing()) break;
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
        const Text name = entry->d_name;
        if (!wanted(name)) continue;
        // O_NONBLOCK: a fifo under a music name must not hold the reader in open().
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        posix_fadvise(fd, 0, kFirstRead, POSIX_FADV_WILLNEED);
        if (!keep || !keep(name, fd)) close(fd);
    }
    closedir(listing);
}

}  // namespace murvane
