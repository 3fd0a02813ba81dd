// The Unicode half of folding a spelling: compatibility forms and letter case, and blanks.
#pragma once

#include <string_view>

#include "text/text.h"

namespace murvane {

// Unicode's NFKC_Casefold of valid UTF-8: full-width letters, digits and brackets become their
// ASCII forms, U+3000 a plain space, and letters lose their case ("Straße" and "STRASSE" meet).
Text NfkcCaseFolded(std::string_view utf8);

// Makes every run of spaces and tabs one space, and removes them from both ends.
void CollapseBlanks(Text& text);

}  // namespace murvane
