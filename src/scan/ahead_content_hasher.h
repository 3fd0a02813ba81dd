// The ContentHasher of a scan by MD5 whose readers hash ahead: a file's digest comes from a
// reader when that reader hashed this very file, unchanged; otherwise the file is hashed here,
// on the walk's thread, as a plain scan would.
#pragma once

#include <functional>

#include "platform/content_hasher.h"
#include "scan/digests_ahead.h"

namespace murvane {

class AheadContentHasher final : public ContentHasher {
  public:
    // `files` hashes on the calling thread; `keepGoing` runs while a reader's digest is waited
    // for, as `files` runs it between two slices.
    AheadContentHasher(ContentHasher& files, DigestsAhead& digests, std::function<bool()> keepGoing)
        : files_(files), digests_(digests), keepGoing_(std::move(keepGoing)) {}

    std::unique_ptr<FileContent> Open(const Text& path,
                                      const std::optional<FileStamp>& stamp) override;
    std::unique_ptr<FileContent> Adopt(const Text& path, const std::optional<FileStamp>& stamp,
                                       std::unique_ptr<FileReader> opened) override;

    // How many files were hashed to the end on the calling thread.
    long long HashedCount() const { return hashed_; }

  private:
    class Content;

    // `opened` when the caller holds the file open, otherwise none.
    std::unique_ptr<FileContent> OpenHere(const Text& path, const std::optional<FileStamp>& stamp,
                                          std::unique_ptr<FileReader> opened);

    ContentHasher& files_;
    DigestsAhead& digests_;
    std::function<bool()> keepGoing_;
    long long hashed_ = 0;
};

}  // namespace murvane
