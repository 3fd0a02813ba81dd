// The change time runs on the kernel's coarse clock: changes within one tick share it. Tests
// that show a change by the change time alone first let that clock pass the time they saw.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "platform/file_identity.h"
#include "support/temp_dir.h"

namespace murvane::testing {

// Touches a file of its own in `tree` until its change time is later than `changedNs`. Reads
// the clock by stat, not by the stamp, so that a stamp that lost its change time cannot stall it.
inline void PassTheChangeClock(const TempDir& tree, std::int64_t changedNs) {
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    const Text probe = tree.Dir() + ".change-clock-probe";
    struct stat info {};
    do {
        tree.Write(".change-clock-probe");
        if (stat(probe.c_str(), &info) != 0) break;
    } while (info.st_ctim.tv_sec * kNsPerSecond + info.st_ctim.tv_nsec <= changedNs);
    std::filesystem::remove(probe);
}

}  // namespace murvane::testing
