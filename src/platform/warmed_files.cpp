/*
 * Holds the descriptors that cache warming opened ahead, keyed by full path, all behind one mutex,
 * and sizes the store from the open-file limit. Keep records each descriptor both under its path
 * and under its directory. Take hands one to a reader. Done closes whatever a directory still
 * holds and bars it afterwards, and the destructor closes the rest.
 */
#include "platform/warmed_files.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace murvane {
namespace {

// The warming runs up to 32 directories ahead: at some 50 music files each, this keeps them
// all. More would only hold descriptors that wait long.
constexpr std::size_t kMostWarmedFiles = 4096;
// Left to everything else the process opens.
constexpr rlim_t kSpareDescriptors = 256;

}  // namespace

WarmedFiles::~WarmedFiles() {
    for (const auto& [path, fd] : byPath_) ::close(fd);
}

bool WarmedFiles::Keep(const Text& dir, const Text& name, int fd) {
    const std::lock_guard lock(mutex_);
    // Offers for a directory already done are refused, so they never sit open until destruction.
    if (byPath_.size() >= capacity_ || doneDirectories_.contains(dir)) return false;
    Text path = dir + name;
    if (!byPath_.try_emplace(path, fd).second) return false;
    pathsByDirectory_[dir].push_back(std::move(path));
    ++counts_.kept;
    return true;
}

int WarmedFiles::Take(const Text& path) {
    const std::lock_guard lock(mutex_);
    const auto found = byPath_.find(path);
    if (found == byPath_.end()) return -1;
    const int fd = found->second;
    // Only byPath_ loses the entry; the path stays in pathsByDirectory_, and Done skips it because
    // it is no longer found.
    byPath_.erase(found);
    ++counts_.taken;
    return fd;
}

void WarmedFiles::Done(const Text& dir) {
    const std::lock_guard lock(mutex_);
    doneDirectories_.insert(dir);
    const auto kept = pathsByDirectory_.find(dir);
    if (kept == pathsByDirectory_.end()) return;
    for (const Text& path : kept->second) {
        if (const auto open = byPath_.find(path); open != byPath_.end()) {
            ::close(open->second);
            byPath_.erase(open);
            ++counts_.released;
        }
    }
    pathsByDirectory_.erase(kept);
}

WarmedCounts WarmedFiles::Counts() const {
    const std::lock_guard lock(mutex_);
    return counts_;
}

std::size_t WarmedFilesCapacity() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kMostWarmedFiles;
    }
    // Example: a soft limit of 1024 gives (1024 - 256) / 2 = 384; at 512 or below nothing is kept.
    if (limit.rlim_cur <= 2 * kSpareDescriptors) return 0;
    return static_cast<std::size_t>(
        std::min<rlim_t>((limit.rlim_cur - kSpareDescriptors) / 2, kMostWarmedFiles));
}

void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // 2 * (4096 + 256) = 8704, a limit at which WarmedFilesCapacity yields its full 4096, since
    // (8704 - 256) / 2 exceeds it.
    const rlim_t wanted = 2 * (kMostWarmedFiles + kSpareDescriptors);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        // The soft limit may not pass the hard one, so it is capped there; a failing setrlimit
        // leaves the limit as it was.
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace murvane
