#include "platform/file_content_hasher.h"

#include "platform/descriptor_md5.h"
#include "platform/ends_digest.h"

namespace murvane {
namespace {

static_assert(kMd5SliceBytes >= 2 * kEndBlockBytes, "the slice holds both ends");

class OpenFileContent final : public FileContent {
  public:
    OpenFileContent(std::unique_ptr<FileReader> file, const std::function<bool()>& keepGoing,
                    unsigned char* slice)
        : file_(std::move(file)), keepGoing_(keepGoing), slice_(slice) {}

    long long Size() const override { return file_->Stamp().size; }

    // The tag readers' buffer often holds the first block already.
    std::optional<std::uint64_t> EndsDigest() override {
        return EndsDigestOfDescriptor(file_->BufferedHead(), file_->Descriptor(), Size(),
                                      {slice_, static_cast<std::size_t>(kMd5SliceBytes)});
    }

    // The bytes up to the size seen at opening, the size the criteria compare. Those the tag
    // readers left in the buffer are not read again: a small file is often all there.
    Md5Outcome Md5() override {
        return Md5OfDescriptor(file_->BufferedHead(), file_->Descriptor(), Size(),
                               {slice_, static_cast<std::size_t>(kMd5SliceBytes)}, keepGoing_);
    }

  private:
    std::unique_ptr<FileReader> file_;
    const std::function<bool()>& keepGoing_;
    unsigned char* slice_;
};

}  // namespace

FileContentHasher::FileContentHasher(std::function<bool()> keepGoing)
    : keepGoing_(std::move(keepGoing)),
      slice_(std::make_unique_for_overwrite<unsigned char[]>(kMd5SliceBytes)) {}

std::unique_ptr<FileContent> FileContentHasher::Open(const Text& path,
                                                     const std::optional<FileStamp>& stamp) {
    auto file = std::make_unique<FileReader>();
    if (!file->Open(path)) return nullptr;
    return Adopt(path, stamp, std::move(file));
}

std::unique_ptr<FileContent> FileContentHasher::Adopt(const Text& /*path*/,
                                                      const std::optional<FileStamp>& /*stamp*/,
                                                      std::unique_ptr<FileReader> opened) {
    return std::make_unique<OpenFileContent>(std::move(opened), keepGoing_, slice_.get());
}

}  // namespace murvane
