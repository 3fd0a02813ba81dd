#pragma once

#include <string_view>

#include "text/text.h"

namespace murvane {

// The one path separator of this platform.
inline constexpr char kPathSeparator = '/';

// The file name: what follows the path's last separator (the whole path when it has none).
Text FileNameOf(const Text& path);
// The same, as a view into `path`.
std::string_view FileNameIn(std::string_view path);

}  // namespace murvane
