// Folded artists by their raw text: a scan meets an artist again for each of their songs, and
// folds each once. Titles and file names recur only as often as a song has copies, and a text
// seen for the first time costs a table more to keep than it costs to fold: they are folded
// each time. Owned by whoever folds, for as long as its texts recur (a scan).
#pragma once

#include <absl/container/flat_hash_map.h>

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
    absl::flat_hash_map<Text, Text> artists_;
    Text folded_;  // the last title or file name
};

}  // namespace murvane
