// Opening a file whose bytes are to be read: only a regular file qualifies.
#pragma once

#include "platform/file_identity.h"
#include "text/text.h"

namespace murvane {

// A read-only descriptor of the regular file at `path` with its size, or -1 when the path
// leads to anything else (a directory, a fifo, a device) or cannot be opened. Opening never
// blocks, and a path with a zero byte inside (which would name another file) is refused.
int OpenRegularFile(const Text& path, long long& size);
// The same, with the stamp of what the descriptor leads to.
int OpenRegularFile(const Text& path, FileStamp& stamp);

}  // namespace murvane
