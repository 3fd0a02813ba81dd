// Opening a file whose bytes are to be read: only a regular file qualifies.
#pragma once

#include <span>

#include "platform/file_identity.h"
#include "text/text.h"

namespace murvane {

// A read-only descriptor of the regular file at `path` with its size, or -1 when the path
// leads to anything else (a directory, a fifo, a device) or cannot be opened. Opening never
// blocks, and a path with a zero byte inside (which would name another file) is refused.
int OpenRegularFile(const Text& path, long long& size);
// The same, with the stamp of what the descriptor leads to.
int OpenRegularFile(const Text& path, FileStamp& stamp);

// Reads `out` from `offset` only when every byte of it is in memory: its size then, else -1.
// `waited` tells whether the disk would have been waited for (a file system that cannot tell
// says no), so that a reader learns for free whether a file was cold.
long long ReadIfInMemory(int fd, std::span<unsigned char> out, long long offset, bool& waited);

}  // namespace murvane
