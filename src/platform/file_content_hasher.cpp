#include "platform/file_content_hasher.h"

#include <unistd.h>

#include "platform/descriptor_md5.h"
#include "platform/regular_file.h"

namespace murvane {
namespace {

class OpenFileContent final : public FileContent {
  public:
    OpenFileContent(int fd, long long size, const std::function<bool()>& keepGoing,
                    unsigned char* slice)
        : fd_(fd), size_(size), keepGoing_(keepGoing), slice_(slice) {}
    ~OpenFileContent() override { ::close(fd_); }
    OpenFileContent(const OpenFileContent&) = delete;
    OpenFileContent& operator=(const OpenFileContent&) = delete;

    long long Size() const override { return size_; }

    // The bytes up to the size seen at opening, the size the criteria compare.
    Md5Outcome Md5() override {
        return Md5OfDescriptor(fd_, size_, {slice_, static_cast<std::size_t>(kMd5SliceBytes)},
                               keepGoing_);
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
      slice_(std::make_unique_for_overwrite<unsigned char[]>(kMd5SliceBytes)) {}

std::unique_ptr<FileContent> FileContentHasher::Open(const Text& path,
                                                     const std::optional<FileStamp>& /*stamp*/) {
    long long size = 0;
    const int fd = OpenRegularFile(path, size);
    if (fd < 0) return nullptr;
    return std::make_unique<OpenFileContent>(fd, size, keepGoing_, slice_.get());
}

}  // namespace murvane
