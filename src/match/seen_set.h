// A set of texts compared byte for byte.
#pragma once

#include <cstddef>
#include <unordered_set>

#include "text/text.h"

namespace murvane {

class SeenSet {
  public:
    // True when the key was new and has been inserted; false (and no change) when seen before.
    bool Add(const Text& key) { return keys_.insert(key).second; }
    void Clear() { keys_.clear(); }
    std::size_t Size() const { return keys_.size(); }

  private:
    std::unordered_set<Text> keys_;
};

}  // namespace murvane
