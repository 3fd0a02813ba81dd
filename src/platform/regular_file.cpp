/*
 * Opens files read-only and non-blocking, and keeps only regular ones, checked by fstat on the
 * descriptor. It also reads from the page cache without waiting for the disk.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace murvane {

OpenedFile::~OpenedFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The self check stops a self-move from closing the descriptor it keeps.
OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        stamp_ = other.stamp_;
    }
    return *this;
}

OpenedFile OpenRegularFileAt(int directory, const Text& name) {
    // A zero byte would end c_str() early and name another file.
    if (name.empty() || name.find('\0') != Text::npos) return {};
    // O_NONBLOCK: a fifo that happens to be called song.mp3 must not stall the scan in open().
    return RegularFileFrom(::openat(directory, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

OpenedFile RegularFileFrom(int fd) {
    if (fd < 0) return {};
    struct stat info {};
    // Checking the open descriptor makes the stamp describe exactly the file that will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {};
    }
    return {fd, StampOf(info)};
}

OpenedFile OpenRegularFile(const Text& path) {
    return OpenRegularFileAt(AT_FDCWD, path);
}

int OpenRegularFile(const Text& path, FileStamp& stamp) {
    OpenedFile file = OpenRegularFile(path);
    if (file.IsOpen()) stamp = file.Stamp();
    return file.Release();
}

long long ReadIfInMemory(int fd, std::span<unsigned char> out, long long offset, bool& waited) {
    iovec part{out.data(), out.size()};
    ssize_t got = -1;
    do {
        // RWF_NOWAIT makes preadv2 fail with EAGAIN instead of waiting for the disk; EINTR
        // retries.
        got = ::preadv2(fd, &part, 1, static_cast<off_t>(offset), RWF_NOWAIT);
    } while (got < 0 && errno == EINTR);
    waited = got < 0 && errno == EAGAIN;
    // A short read counts as a miss.
    return got == static_cast<ssize_t>(out.size()) ? got : -1;
}

}  // namespace murvane
