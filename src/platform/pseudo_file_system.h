// File systems that hold no files of their own but show the kernel's state: walking them finds
// no music and, through links such as /proc/*/cwd, leads back into every other tree. FUSE mounts
// (ntfs-3g, exFAT, sshfs, rclone) hold files and are not among them; only fusectl, the control
// file system of FUSE, is.
#pragma once

#include "platform/file_system_type.h"
#include "text/text.h"

namespace murvane {

// True when the directory lies on such a file system; false too when it cannot be examined.
bool IsPseudoFileSystem(const Text& directory);

// The same test on the magic number statfs reports.
bool IsPseudoFileSystemType(long magic);

}  // namespace murvane
