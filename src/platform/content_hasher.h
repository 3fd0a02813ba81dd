// What the matcher asks of a file's bytes for the size and MD5 criteria. The scan's own
// implementation reads the file; one that already holds the bytes may answer from them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/file_identity.h"
#include "platform/file_reader.h"
#include "text/text.h"

namespace murvane {

struct Md5Outcome {
    Text hex;              // 32 lower-case hex digits; empty when the file could not be read
    bool stopped = false;  // abandoned for a stop request: the scan is over
};

// One file's bytes, held from the moment their size is known until they are hashed, so that
// the file is opened once for both.
class FileContent {
  public:
    virtual ~FileContent() = default;
    virtual long long Size() const = 0;
    // The digest of the first and last blocks of those bytes (platform/ends_digest.h); none when
    // they could not be read.
    virtual std::optional<std::uint64_t> EndsDigest() = 0;
    // May take long for a large file; it keeps the window's events flowing meanwhile.
    virtual Md5Outcome Md5() = 0;
};

class ContentHasher {
  public:
    virtual ~ContentHasher() = default;
    // None unless the path leads to a regular file that can be opened for reading. `stamp` is
    // what the path led to a moment ago, when known: an implementation that hashed that very
    // file, unchanged, earlier may answer from its digest.
    virtual std::unique_ptr<FileContent> Open(const Text& path,
                                              const std::optional<FileStamp>& stamp) = 0;
    // The same for the file at `path` that `opened` holds open already (its tags were just read
    // through it), so that it need not be opened and read again. One that cannot use it opens
    // the path again.
    virtual std::unique_ptr<FileContent> Adopt(const Text& path,
                                               const std::optional<FileStamp>& stamp,
                                               std::unique_ptr<FileReader> /*opened*/) {
        return Open(path, stamp);
    }
};

}  // namespace murvane
