// Opening a file whose bytes are to be read: only a regular file qualifies.
#pragma once

#include <span>
#include <utility>

#include "platform/file_identity.h"
#include "text/text.h"

namespace murvane {

// A regular file open for reading, with the stamp of what its descriptor leads to; closed when
// it goes. Empty when nothing could be opened.
class OpenedFile {
  public:
    OpenedFile() = default;
    OpenedFile(int fd, const FileStamp& stamp) : fd_(fd), stamp_(stamp) {}
    ~OpenedFile();
    OpenedFile(OpenedFile&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), stamp_(other.stamp_) {}
    OpenedFile& operator=(OpenedFile&& other) noexcept;

    bool IsOpen() const { return fd_ >= 0; }
    const FileStamp& Stamp() const { return stamp_; }
    // Hands the descriptor to the caller, who closes it.
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_ = -1;
    FileStamp stamp_;
};

// The regular file at `path` opened read-only; empty when the path leads to anything else (a
// directory, a fifo, a device) or cannot be opened. Opening never blocks, and a path with a zero
// byte inside (which would name another file) is refused.
OpenedFile OpenRegularFile(const Text& path);
// The same for the entry `name` of the directory open as `directory`.
OpenedFile OpenRegularFileAt(int directory, const Text& name);
// The same for `fd`, opened already (non-blocking): taken over, and closed when it does not
// lead to a regular file.
OpenedFile RegularFileFrom(int fd);
// The same as a bare descriptor with the stamp, or -1.
int OpenRegularFile(const Text& path, FileStamp& stamp);

// Reads `out` from `offset` only when every byte of it is in memory: its size then, else -1.
// `waited` tells whether the disk would have been waited for (a file system that cannot tell
// says no), so that a reader learns for free whether a file was cold.
long long ReadIfInMemory(int fd, std::span<unsigned char> out, long long offset, bool& waited);

}  // namespace murvane
