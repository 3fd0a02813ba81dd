// Which mount a file lies on. The device alone does not tell: the bind mounts of one file system
// share it, yet a rename from one of them into another fails.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

#include "text/text.h"

namespace murvane {

struct MountPlace {
    dev_t device = 0;
    std::optional<std::uint64_t> mountId;  // none where the kernel does not tell it

    // The same mount: the same device and, when both ids are known, the same id.
    bool SameMount(const MountPlace& other) const {
        return device == other.device && (!mountId || !other.mountId || *mountId == other.mountId);
    }
};

// The place of `path` in the directory open as `directory` (AT_FDCWD for a path; an empty path
// for the directory itself), symbolic links not followed; none when it cannot be examined.
std::optional<MountPlace> MountPlaceOf(int directory, const Text& path);

}  // namespace murvane
