#include "platform/file_content_hasher.h"

#include <unistd.h>

#include <cerrno>

#include "platform/md5_digest.h"
#include "platform/regular_file.h"

namespace murvane {
namespace {

// Long enough that a file of a few megabytes costs a handful of reads, short enough that even
// from a slow disk a stop press is seen well within a tenth of a second.
constexpr long long kSliceBytes = 1 << 20;

// Bytes read into `slice`: 0 at the end, -1 on a read error.
long long ReadSlice(int fd, unsigned char* slice, long long count) {
    for (;;) {
        const ssize_t got = ::read(fd, slice, static_cast<std::size_t>(count));
        if (got >= 0 || errno != EINTR) return got;
    }
}

class OpenFileContent final : public FileContent {
  public:
    OpenFileContent(int fd, long long size, const std::function<bool()>& keepGoing,
                    unsigned char* slice)
        : fd_(fd), size_(size), keepGoing_(keepGoing), slice_(slice) {}
    ~OpenFileContent() override { ::close(fd_); }
    OpenFileContent(const OpenFileContent&) = delete;
    OpenFileContent& operator=(const OpenFileContent&) = delete;

    long long Size() const override { return size_; }

    // The bytes up to the size seen at opening, the size the criteria compare: a file that
    // shrank since gives what is left.
    Md5Outcome Md5() override {
        Md5Digest digest;
        for (long long done = 0; done < size_;) {
            if (done > 0 && !keepGoing_()) return {.hex = {}, .stopped = true};
            const long long got = ReadSlice(fd_, slice_, std::min(kSliceBytes, size_ - done));
            if (got < 0) return {};
            if (got == 0) break;
            digest.Add({slice_, static_cast<std::size_t>(got)});
            done += got;
        }
        return {digest.Finish().value_or(Text())};
    }

  private:
    int fd_;
    long long size_;
    const std::function<bool()>& keepGoing_;
    unsigned char* slice_;
};

}  // namespace

FileContentHasher::FileContentHasher(std::function<bool()> keepGoing)
    : keepGoing_(std::move(keepGoing)),
      slice_(std::make_unique_for_overwrite<unsigned char[]>(kSliceBytes)) {}

std::unique_ptr<FileContent> FileContentHasher::Open(const Text& path) {
    long long size = 0;
    const int fd = OpenRegularFile(path, size);
    if (fd < 0) return nullptr;
    return std::make_unique<OpenFileContent>(fd, size, keepGoing_, slice_.get());
}

}  // namespace murvane
