// A set of texts compared byte for byte. A scan looks up several such sets for every file: an
// open-addressing table finds a text with one cache miss where chained buckets take two or three.
#pragma once

#include <absl/container/flat_hash_set.h>

#include <cstddef>

#include "text/text.h"

namespace murvane {

class SeenSet {
  public:
    // True when the key was new and has been inserted; false (and no change) when seen before.
    bool Add(const Text& key) { return keys_.insert(key).second; }
    // Asks for the memory that adding `key` will read, so that it arrives while other work goes
    // on: in a large scan the set is far larger than the cache.
    void Prefetch(const Text& key) const { keys_.prefetch(key); }
    void Clear() { keys_.clear(); }
    std::size_t Size() const { return keys_.size(); }

  private:
    absl::flat_hash_set<Text> keys_;
};

}  // namespace murvane
