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

// A file's identity with its size and modification time: a file replaced or rewritten under the
// same path no longer matches.
struct FileStamp {
    FileId id;
    long long size = 0;
    std::int64_t modifiedNs = 0;
    bool regular = false;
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

}  // namespace murvane
