// One spelling for the texts that name the same song: "周杰倫" and "周杰伦", "Ｙｅｓｔｅｒｄａｙ"
// and "yesterday", "晴天 [320K]" and "晴天". Folded texts are only compared, never shown.
#pragma once

#include <string_view>

#include "fold/traditional_to_simplified.h"
#include "text/text.h"

namespace murvane {

enum class FoldKind {
    Title,  // also loses the decorations at its end
    Artist,
    FileName,  // the stem is folded; the extension stays as it is, and tells names apart
};

// Only read after it is made: Fold may run on several threads at once.
class SpellingFolder {
  public:
    // Reads OpenCC's t2s dictionaries, once for the folder's life.
    SpellingFolder() = default;

    // NFKC with case folding, blanks single and trimmed, Traditional Chinese made Simplified,
    // and for a title the decorations at its end removed (never down to empty). A text that is
    // not valid UTF-8 comes back as it is.
    Text Fold(std::string_view text, FoldKind kind) const;

    // False when OpenCC's t2s could not be opened: Traditional and Simplified then stay apart.
    bool ConvertsTraditional() const { return traditional_.Available(); }

  private:
    Text FoldWhole(std::string_view text, FoldKind kind) const;

    TraditionalToSimplified traditional_;
};

}  // namespace murvane
