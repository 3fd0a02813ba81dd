#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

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

long long ReadIfInMemory(int fd, std::span<unsigned char> out, long long offset, bool& waited) {
    iovec part{out.data(), out.size()};
    ssize_t got = -1;
    do {
        got = ::preadv2(fd, &part, 1, static_cast<off_t>(offset), RWF_NOWAIT);
    } while (got < 0 && errno == EINTR);
    waited = got < 0 && errno == EAGAIN;
    return got == static_cast<ssize_t>(out.size()) ? got : -1;
}

int OpenRegularFile(const Text& path, long long& size) {
    FileStamp stamp;
    const int fd = OpenRegularFile(path, stamp);
    if (fd >= 0) size = stamp.size;
    return fd;
}

}  // namespace murvane
