// Who a file is and what state it was in: the disposal acts only on the very file the scan saw.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "text/text.h"

namespace murvane {

// Identifies one physical file or directory, whatever path leads to it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    friend auto operator<=>(const FileId&, const FileId&) = default;
};

// Inode numbers come in runs; open-addressing tables probe from the high bits of a hash and
// tell entries apart by the low ones, so both must vary with every bit of the identity.
struct FileIdHash {
    std::size_t operator()(const FileId& id) const {
        std::uint64_t mixed = static_cast<std::uint64_t>(id.inode) * 0x9E3779B97F4A7C15ULL;
        mixed ^= static_cast<std::uint64_t>(id.device) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::size_t>(mixed ^ (mixed >> 29));
    }
};

// A file's identity with its size, modification and change time: a file replaced or rewritten
// under the same path no longer matches, not even one retagged in place to the same size with its
// modification time put back, since no one can set the change time.
struct FileStamp {
    FileId id;
    long long size = 0;
    std::int64_t modifiedNs = 0;
    bool regular = false;
    std::int64_t changedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of what the path leads to, links followed; none when it cannot be examined.
std::optional<FileStamp> StampOf(const Text& path);

// The stamp, or why there is none: the errno of the stat, so that a file that is gone (ENOENT)
// can be told from one that is there but other than it was.
struct StampLookup {
    std::optional<FileStamp> stamp;
    int error = 0;
};
StampLookup LookUpStamp(const Text& path);

// The stamp that a stat or fstat gave.
FileStamp StampOf(const struct stat& info);

// Whether the path itself is a symbolic link (not followed); false when it cannot be examined.
bool IsSymbolicLink(const Text& path);

// The identity of the directory or file at path, following links; none when it cannot be seen.
std::optional<FileId> IdentityOf(const Text& path);

// Whether both paths lead to one physical file (through links, hard links or bind mounts); false
// when either cannot be examined.
bool SameFile(const Text& first, const Text& second);

}  // namespace murvane
