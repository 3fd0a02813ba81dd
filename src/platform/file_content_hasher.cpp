#include "platform/file_content_hasher.h"

#include <unistd.h>

#include <cerrno>

#include "platform/md5_digest.h"
#include "platform/regular_file.h"

namespace murvane {
namespace {

// Long enough that a file of a few megabytes costs a handful of reads, short enough that even
// from a slow disk a stop press is seen well within a tenth of a second.
constexpr std::size_t kSliceBytes = 1 << 20;

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

// Bytes read into the slice: 0 at the end, -1 on a read error.
long long ReadSlice(int fd, unsigned char* slice) {
    for (;;) {
        const ssize_t got = ::read(fd, slice, kSliceBytes);
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace

FileContentHasher::FileContentHasher(std::function<bool()> keepGoing)
    : keepGoing_(std::move(keepGoing)),
      slice_(std::make_unique_for_overwrite<unsigned char[]>(kSliceBytes)) {}

std::optional<long long> FileContentHasher::SizeOf(const Text& path) {
    long long size = 0;
    const Descriptor file(OpenRegularFile(path, size));
    if (file.Get() < 0) return std::nullopt;
    return size;
}

// Reads to the end rather than to the size seen at opening, so that the digest is that of the
// bytes actually there.
Md5Outcome FileContentHasher::Md5Of(const Text& path) {
    long long size = 0;
    const Descriptor file(OpenRegularFile(path, size));
    if (file.Get() < 0) return {};
    Md5Digest digest;
    for (bool first = true;; first = false) {
        if (!first && !keepGoing_()) return {.hex = {}, .stopped = true};
        const long long got = ReadSlice(file.Get(), slice_.get());
        if (got < 0) return {};
        if (got == 0) break;
        digest.Add({slice_.get(), static_cast<std::size_t>(got)});
    }
    return {digest.Finish().value_or(Text())};
}

}  // namespace murvane
