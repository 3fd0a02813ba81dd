#pragma once

#include "text/text.h"

namespace murvane {

// The one path separator of this platform.
inline constexpr char kPathSeparator = '/';

// The file name: what follows the path's last separator (the whole path when it has none).
Text FileNameOf(const Text& path);

}  // namespace murvane
