// The change time runs on the kernel's coarse clock: changes within one tick share it. Tests
// that show a change by the change time alone first let that clock pass the time they saw.
#pragma once

#include <cstdint>

#include "platform/file_identity.h"
#include "support/temp_dir.h"

namespace murvane::testing {

// Touches a file of its own in `tree` until its change time is later than `changedNs`.
inline void PassTheChangeClock(const TempDir& tree, std::int64_t changedNs) {
    const Text probe = tree.Dir() + ".change-clock-probe";
    while (StampOf(tree.Write(".change-clock-probe"))->changedNs <= changedNs) {
    }
    std::filesystem::remove(probe);
}

}  // namespace murvane::testing
