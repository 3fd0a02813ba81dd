#include "platform/file_system_type.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace murvane {
namespace {

// Not all of these have a name in every version of <linux/magic.h>; the numbers are stable.
constexpr long kMsdosMagic = 0x4d44;      // msdos and vfat
constexpr long kExfatMagic = 0x2011BAB0;  // the kernel's exfat
constexpr long kNtfsMagic = 0x5346544e;   // the old kernel ntfs
constexpr long kNtfs3Magic = 0x7366746e;  // ntfs3
constexpr long kFuseMagic = 0x65735546;   // fuse and fuseblk: any backend
constexpr long kOverlayMagic = 0x794c7630;

constexpr std::array kWithoutUnixAttributes = {kMsdosMagic, kExfatMagic, kNtfsMagic, kNtfs3Magic,
                                               kFuseMagic};

}  // namespace

std::optional<long> FileSystemTypeOf(const Text& path) {
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<long>(info.f_type);
}

std::optional<long> FileSystemTypeOf(int fd) {
    struct statfs info {};
    if (fstatfs(fd, &info) != 0) return std::nullopt;
    return static_cast<long>(info.f_type);
}

bool HoldsNoUnixAttributes(long magic) {
    return std::find(kWithoutUnixAttributes.begin(), kWithoutUnixAttributes.end(), magic) !=
           kWithoutUnixAttributes.end();
}

bool IsOnOverlay(const Text& path) {
    return FileSystemTypeOf(path) == kOverlayMagic;
}

}  // namespace murvane
