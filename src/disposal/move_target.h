#pragma once

#include <optional>

#include "text/text.h"

namespace murvane {

// The directory a move puts files into, ending in the separator: only an absolute path of an
// existing directory qualifies, so that the placeholder, a relative path (which would depend on
// the working directory) or a missing folder never receives a file.
std::optional<Text> MoveDirectoryOf(const Text& confirmedTarget);

}  // namespace murvane
