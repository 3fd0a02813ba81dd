// Folded texts by their raw text: a scan meets the same title, artist and name again and
// again, and folds each once. Owned by whoever folds, for as long as its texts recur (a scan).
#pragma once

#include <absl/container/flat_hash_map.h>

#include <array>

#include "fold/spelling_folder.h"
#include "text/text.h"

namespace murvane {

// Not thread-safe: one per thread, all of them may share one folder.
class FoldCache {
  public:
    explicit FoldCache(const SpellingFolder& folder) : folder_(folder) {}

    // The folded text; valid until the next call.
    const Text& Fold(const Text& text, FoldKind kind);

  private:
    const SpellingFolder& folder_;
    // One table for each kind: the same text folds differently as a title and as an artist.
    std::array<absl::flat_hash_map<Text, Text>, 3> folded_;
};

}  // namespace murvane
