// Marks that releases put at the end of a title without it being another recording: bit rate
// and quality, remastering, the album's or the explicit version.
#pragma once

#include <string_view>

namespace murvane {

// The folded title (lower case, ASCII brackets for full-width ones, blanks single) without the
// decorations at its end: each in brackets of any kind, "(320k)", "[无损]", "【高音质】",
// "「hq」", or after a dash, "- remastered 2011". Marks of another recording stay ("(live)",
// "(remix)", "(伴奏)"), and so does anything before the last word that is not a decoration. A
// title that is nothing but decorations keeps its first: a title never folds to empty.
std::string_view WithoutEndDecorations(std::string_view title);

}  // namespace murvane
