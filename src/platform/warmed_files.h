// Files left open by the cache warming, by path. The warming opens each file to ask for its
// first bytes; a reader that reads the file later takes that descriptor instead of opening the
// path again, which cold costs an open and a close per file. Thread-safe.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstddef>
#include <mutex>

#include "text/text.h"

namespace murvane {

class WarmedFiles {
  public:
    explicit WarmedFiles(std::size_t capacity) : capacity_(capacity) {}
    // Closes the descriptors that no one took.
    ~WarmedFiles();
    WarmedFiles(const WarmedFiles&) = delete;
    WarmedFiles& operator=(const WarmedFiles&) = delete;

    // Takes over `fd`, open on `path`; false when full or when the path has one already, and
    // then `fd` stays the caller's.
    bool Keep(const Text& path, int fd);
    // The descriptor kept for `path`, now the caller's to close; -1 when none.
    int Take(const Text& path);

  private:
    std::mutex mutex_;
    absl::flat_hash_map<Text, int> byPath_;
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
