// The scan's ContentHasher: reads the file itself, on the calling thread, a slice at a time.
#pragma once

#include <functional>
#include <memory>

#include "platform/content_hasher.h"

namespace murvane {

class FileContentHasher final : public ContentHasher {
  public:
    // `keepGoing` runs between two slices of one file, so that a large file does not hold up
    // the window; its false abandons the hash.
    explicit FileContentHasher(std::function<bool()> keepGoing);

    std::unique_ptr<FileContent> Open(const Text& path,
                                      const std::optional<FileStamp>& stamp) override;
    std::unique_ptr<FileContent> Adopt(const Text& path, const std::optional<FileStamp>& stamp,
                                       std::unique_ptr<FileReader> opened) override;

  private:
    std::function<bool()> keepGoing_;
    std::unique_ptr<unsigned char[]> slice_;  // shared by the files it opens, one at a time
};

}  // namespace murvane
