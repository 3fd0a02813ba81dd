// MD5 of an open file's bytes, read a slice at a time so that the caller can give up between two
// slices.
#pragma once

#include <functional>
#include <span>

#include "platform/content_hasher.h"

namespace murvane {

// Long enough that a file of a few megabytes costs a handful of reads, short enough that even
// from a slow disk a stop request is seen well within a tenth of a second.
constexpr long long kMd5SliceBytes = 1 << 20;

// The first `size` bytes of `fd`, read into `slice`; `keepGoing` runs between two slices, and its
// false abandons the hash. A file that shrank since gives what is left; a read error gives no
// digest. `waitedForDisk`, when given, tells whether the first slice was not in memory.
Md5Outcome Md5OfDescriptor(int fd, long long size, std::span<unsigned char> slice,
                           const std::function<bool()>& keepGoing, bool* waitedForDisk = nullptr);

// The same for a file whose first bytes, `head`, were read already: only the rest is read.
Md5Outcome Md5OfDescriptor(std::span<const unsigned char> head, int fd, long long size,
                           std::span<unsigned char> slice, const std::function<bool()>& keepGoing);

}  // namespace murvane
