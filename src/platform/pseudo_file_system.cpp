#include "platform/pseudo_file_system.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace murvane {
namespace {

// Not all of these have a name in every version of <linux/magic.h>; the numbers are stable.
constexpr std::array<long, 16> kPseudoMagics = {
    PROC_SUPER_MAGIC,  // proc
    SYSFS_MAGIC,       // sysfs
    0x1cd1,            // devpts
    0x27e0eb,          // cgroup
    0x63677270,        // cgroup2
    0x64626720,        // debugfs
    0x74726163,        // tracefs
    0x73636673,        // securityfs
    0x6e736673,        // nsfs
    0x42494e4d,        // binfmt_misc
    0xcafe4a11,        // bpf
    0xde5e81e4,        // efivarfs
    0x19800202,        // mqueue
    0x6165676c,        // pstore
    0x62656572,        // configfs
    0x65735546,        // fusectl
};

}  // namespace

bool IsPseudoFileSystemType(long magic) {
    return std::find(kPseudoMagics.begin(), kPseudoMagics.end(), magic) != kPseudoMagics.end();
}

std::optional<long> FileSystemTypeOf(const Text& directory) {
    struct statfs info {};
    if (statfs(directory.c_str(), &info) != 0) return std::nullopt;
    return static_cast<long>(info.f_type);
}

bool IsPseudoFileSystem(const Text& directory) {
    const std::optional<long> type = FileSystemTypeOf(directory);
    return type && IsPseudoFileSystemType(*type);
}

}  // namespace murvane
