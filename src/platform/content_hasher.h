// What the matcher asks of a file's bytes for the size and MD5 criteria. The scan's own
// implementation reads the file; one that already holds the bytes may answer from them.
#pragma once

#include <optional>

#include "text/text.h"

namespace murvane {

struct Md5Outcome {
    Text hex;              // 32 lower-case hex digits; empty when the file could not be read
    bool stopped = false;  // abandoned for a stop request: the scan is over
};

class ContentHasher {
  public:
    virtual ~ContentHasher() = default;
    // Bytes in the file; none unless it is a regular file that can be opened for reading.
    virtual std::optional<long long> SizeOf(const Text& path) = 0;
    // May take long for a large file; it keeps the window's events flowing meanwhile.
    virtual Md5Outcome Md5Of(const Text& path) = 0;
};

}  // namespace murvane
