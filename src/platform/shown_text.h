// What the screen shows of a text that may hold names from the disk. A path is made of names
// that other systems wrote, each in the code page of its own writer: a UTF-8 folder may hold a
// file named in GBK. So each name is read on its own, and the bytes stay the bytes they are
// for every file operation.
#pragma once

#include <string_view>

#include "platform/legacy_text.h"
#include "text/text.h"

namespace murvane {

// `text` as UTF-8 for the screen: every piece between two "/" or line breaks that is valid
// UTF-8 stays as it is, every other piece is read in the legacy code page of `legacyText`
// (or as ISO-8859-1 where that code page cannot read it either). The separators stay.
Text ShownText(std::string_view text, LegacyTextConverter& legacyText);

}  // namespace murvane
