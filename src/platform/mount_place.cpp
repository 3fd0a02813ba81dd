/*
 * Reads a file's device through statx, plus its mount id where both the headers and the kernel
 * provide STATX_MNT_ID.
 */
#include "platform/mount_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace murvane {

std::optional<MountPlace> MountPlaceOf(int directory, const Text& path) {
    unsigned int wanted = STATX_BASIC_STATS;
#ifdef STATX_MNT_ID
    wanted |= STATX_MNT_ID;
#endif
    // With AT_EMPTY_PATH, an empty path stands for `directory` itself.
    const int flags = AT_SYMLINK_NOFOLLOW | (path.empty() ? AT_EMPTY_PATH : 0);
    struct statx info {};
    if (statx(directory, path.c_str(), flags, wanted, &info) != 0) return std::nullopt;
    MountPlace place;
    place.device = makedev(info.stx_dev_major, info.stx_dev_minor);
#ifdef STATX_MNT_ID
    // The id is kept only when the kernel set its bit, so SameMount otherwise compares devices
    // alone.
    if ((info.stx_mask & STATX_MNT_ID) != 0) place.mountId = info.stx_mnt_id;
#endif
    return place;
}

}  // namespace murvane
