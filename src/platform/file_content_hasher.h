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

    std::optional<long long> SizeOf(const Text& path) override;
    Md5Outcome Md5Of(const Text& path) override;

  private:
    std::function<bool()> keepGoing_;
    std::unique_ptr<unsigned char[]> slice_;
};

}  // namespace murvane
