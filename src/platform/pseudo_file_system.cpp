#include "platform/pseudo_file_system.h"

#include <algorithm>
#include <array>

namespace murvane {
namespace {

// Not all of these have a name in every version of <linux/magic.h>; the numbers are stable.
// devtmpfs reports the number of tmpfs, which holds real files, so it cannot be told apart.
constexpr std::array<long, 20> kPseudoMagics = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x1cd1,      // devpts
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x6e736673,  // nsfs
    0x42494e4d,  // binfmt_misc
    0xcafe4a11,  // bpf
    0xde5e81e4,  // efivarfs
    0x19800202,  // mqueue
    0x6165676c,  // pstore
    0x62656570,  // configfs
    0x65735543,  // fusectl
    0xf97cff8c,  // selinuxfs
    0x43415d53,  // smackfs
    0x5a3c69f0,  // apparmorfs
    0x7655821,   // resctrl
};

}  // namespace

bool IsPseudoFileSystemType(long magic) {
    return std::find(kPseudoMagics.begin(), kPseudoMagics.end(), magic) != kPseudoMagics.end();
}

bool IsPseudoFileSystem(const Text& directory) {
    const std::optional<long> type = FileSystemTypeOf(directory);
    return type && IsPseudoFileSystemType(*type);
}

}  // namespace murvane
