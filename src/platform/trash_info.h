// The record a freedesktop.org trash keeps of each trashed file: info/NAME.trashinfo beside
// files/NAME, holding where the file was and when it was trashed.
#pragma once

#include <ctime>
#include <string_view>

#include "text/text.h"

namespace murvane {

// The path as a URL path component: every byte but ASCII letters, digits, "-._~" and the
// separator is written as %XX, so that a name in any code page survives the text file.
Text PercentEncodePath(std::string_view path);

// The whole .trashinfo text for a file that was at `path` (absolute in the home trash, relative
// to the top of the mount in a mount's own trash), trashed at `deletedAt`.
Text TrashInfoText(std::string_view path, std::time_t deletedAt);

}  // namespace murvane
