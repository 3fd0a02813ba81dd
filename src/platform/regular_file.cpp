#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murvane {

int OpenRegularFile(const Text& path, FileStamp& stamp) {
    if (path.empty() || path.find('\0') != Text::npos) return -1;
    // O_NONBLOCK: a fifo that happens to be called song.mp3 must not stall the scan in open().
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    stamp = StampOf(info);
    return fd;
}

int OpenRegularFile(const Text& path, long long& size) {
    FileStamp stamp;
    const int fd = OpenRegularFile(path, stamp);
    if (fd >= 0) size = stamp.size;
    return fd;
}

}  // namespace murvane
