// File systems that hold no files of their own but show the kernel's state: walking them finds
// no music and, through links such as /proc/*/cwd, leads back into every other tree.
#pragma once

#include <optional>

#include "text/text.h"

namespace murvane {

// True when the directory lies on such a file system; false too when it cannot be examined.
bool IsPseudoFileSystem(const Text& directory);

// The magic number statfs reports for the file system the directory lies on; none when it
// cannot be examined.
std::optional<long> FileSystemTypeOf(const Text& directory);

// The same test on the magic number statfs reports.
bool IsPseudoFileSystemType(long magic);

}  // namespace murvane
