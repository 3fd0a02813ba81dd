#include "fold/spelling_folder.h"

#include "fold/title_decorations.h"
#include "fold/unicode_fold.h"

namespace murvane {

Text SpellingFolder::Fold(std::string_view text, FoldKind kind) const {
    if (!IsValidUtf8(text)) return Text(text);
    if (kind != FoldKind::FileName) return FoldWhole(text, kind);
    // A name without a full stop, or with one only in front, is all stem.
    const std::size_t dot = text.rfind('.');
    const std::size_t stemEnd = dot == std::string_view::npos || dot == 0 ? text.size() : dot;
    Text folded = FoldWhole(text.substr(0, stemEnd), kind);
    folded.append(text.substr(stemEnd));
    return folded;
}

Text SpellingFolder::FoldWhole(std::string_view text, FoldKind kind) const {
    Text folded = NfkcCaseFolded(text);
    traditional_.Convert(folded);
    CollapseBlanks(folded);
    if (kind == FoldKind::Title) folded.resize(WithoutEndDecorations(folded).size());
    return folded;
}

}  // namespace murvane
