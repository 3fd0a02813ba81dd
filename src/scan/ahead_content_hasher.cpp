#include "scan/ahead_content_hasher.h"

namespace murvane {

// A file whose digest a reader holds is not opened here at all; any other is opened at once,
// as the plain hasher does, and hashed here unless a reader took it meanwhile.
class AheadContentHasher::Content final : public FileContent {
  public:
    Content(AheadContentHasher& owner, Text path, std::optional<FileStamp> stamp, long long size,
            std::unique_ptr<FileContent> file,
            std::optional<DigestsAhead::Ahead> ready = std::nullopt)
        : owner_(owner),
          path_(std::move(path)),
          stamp_(stamp),
          size_(size),
          file_(std::move(file)),
          ready_(ready ? std::move(ready->hex) : Text()),
          ends_(ready ? std::optional(ready->ends) : std::nullopt) {}

    long long Size() const override { return size_; }

    // A reader that hashed the file read its ends first.
    std::optional<std::uint64_t> EndsDigest() override {
        if (ends_) return ends_;
        if (!Open()) return std::nullopt;
        return file_->EndsDigest();
    }

    Md5Outcome Md5() override {
        if (!ready_.empty()) return {ready_};
        if (stamp_) {
            if (std::optional<Md5Outcome> ahead =
                    owner_.digests_.Take(*stamp_, owner_.keepGoing_)) {
                return *ahead;
            }
        }
        if (!Open()) return {};
        Md5Outcome md5 = file_->Md5();
        if (!md5.hex.empty()) ++owner_.hashed_;
        return md5;
    }

  private:
    // Changed since its stamp was taken: no longer the file the scan saw.
    bool Open() {
        if (!file_) file_ = owner_.files_.Open(path_, stamp_);
        return file_ && file_->Size() == size_;
    }

    AheadContentHasher& owner_;
    Text path_;
    std::optional<FileStamp> stamp_;  // none: only this thread's hash will do
    long long size_;
    std::unique_ptr<FileContent> file_;
    Text ready_;                         // the digest a reader made
    std::optional<std::uint64_t> ends_;  // what a reader read of them
};

std::unique_ptr<FileContent> AheadContentHasher::Open(const Text& path,
                                                      const std::optional<FileStamp>& stamp) {
    return Adopt(path, stamp, nullptr);
}

std::unique_ptr<FileContent> AheadContentHasher::Adopt(const Text& path,
                                                       const std::optional<FileStamp>& stamp,
                                                       std::unique_ptr<FileReader> opened) {
    // No reader can have taken a file handed over before any was at work.
    if (!digests_.AnyReaderAtWork()) return OpenHere(path, stamp, std::move(opened));
    if (std::optional<DigestsAhead::Ahead> ahead = stamp ? digests_.Find(*stamp) : std::nullopt) {
        return std::make_unique<Content>(*this, path, stamp, stamp->size, nullptr,
                                         std::move(ahead));
    }
    std::unique_ptr<FileContent> file = OpenHere(path, stamp, std::move(opened));
    if (!file) return nullptr;
    const long long size = file->Size();
    // A stamp that disagrees with what was opened describes another state of the file.
    const std::optional<FileStamp> usable = stamp && stamp->size == size ? stamp : std::nullopt;
    return std::make_unique<Content>(*this, path, usable, size, std::move(file));
}

std::unique_ptr<FileContent> AheadContentHasher::OpenHere(const Text& path,
                                                          const std::optional<FileStamp>& stamp,
                                                          std::unique_ptr<FileReader> opened) {
    if (opened) return files_.Adopt(path, stamp, std::move(opened));
    return files_.Open(path, stamp);
}

}  // namespace murvane
