// Files left open by the cache warming, by path. The warming opens each file to ask for its
// first bytes; a reader that reads the file later takes that descriptor instead of opening the
// path again, which cold costs an open and a close per file. A directory the walk is done with
// gives its files up: one overtaken by the walk while it was warmed would keep them to the end.
// Thread-safe.
#pragma once

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <mutex>
#include <vector>

#include "text/text.h"

namespace murvane {

// What became of the descriptors offered: a kept one is taken by a reader or released (closed
// unread, when its directory is done or the store goes); kept minus both is what is open now.
struct WarmedCounts {
    long long kept = 0;
    long long taken = 0;
    long long released = 0;
};

class WarmedFiles {
  public:
    explicit WarmedFiles(std::size_t capacity) : capacity_(capacity) {}
    // Closes the descriptors that no one took.
    ~WarmedFiles();
    WarmedFiles(const WarmedFiles&) = delete;
    WarmedFiles& operator=(const WarmedFiles&) = delete;

    // Takes over `fd`, open on the file `name` of `dir` (which ends in the separator); false
    // when full, when the file has one already or when the directory is done, and then `fd`
    // stays the caller's.
    bool Keep(const Text& dir, const Text& name, int fd);
    // The descriptor kept for `path`, now the caller's to close; -1 when none.
    int Take(const Text& path);
    // Closes the files of `dir` that no one took, and refuses those offered later.
    void Done(const Text& dir);

    WarmedCounts Counts() const;

  private:
    mutable std::mutex mutex_;
    WarmedCounts counts_;
    absl::flat_hash_map<Text, int> byPath_;
    absl::flat_hash_map<Text, std::vector<Text>> pathsByDirectory_;
    absl::flat_hash_set<Text> doneDirectories_;
    const std::size_t capacity_;
};

// How many descriptors a scan may keep open ahead: a share of what the process may open, so that
// the window, the disposal and the readers' own opens keep room.
std::size_t WarmedFilesCapacity();

// Raises the process's soft limit of open files towards its hard limit, as far as the warming
// can use, so that it keeps the files of every directory it warms ahead. Programs that start
// scans call it once at start.
void RaiseOpenFileLimit();

}  // namespace murvane
