// What kind of file system a path or an open file lies on, by the magic number statfs reports:
// what it can hold and what the disposal must treat with care.
#pragma once

#include <optional>

#include "text/text.h"

namespace murvane {

// The magic number of the file system the path lies on; none when it cannot be examined.
std::optional<long> FileSystemTypeOf(const Text& path);
// The same for an open descriptor.
std::optional<long> FileSystemTypeOf(int fd);

// FAT, exFAT and NTFS keep no Unix permission bits and only some of the times, and a FUSE mount
// may be any of them (ntfs-3g, exfat-fuse, fusefat) or anything else: on these, a mode or time
// that cannot be set is no reason to fail a copy.
bool HoldsNoUnixAttributes(long magic);

// Whether the path lies on an overlay mount, whose files may be copies of a lower layer that
// the same path would show again once the upper file went; false when it cannot be examined.
bool IsOnOverlay(const Text& path);

}  // namespace murvane
