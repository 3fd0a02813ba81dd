/*
 * Picks out a path's file name, as an owned text or as a view into the path.
 */
#include "platform/path.h"

namespace murvane {

Text FileNameOf(const Text& path) {
    return Text(FileNameIn(path));
}

std::string_view FileNameIn(std::string_view path) {
    // Negative when the path holds no separator.
    const long long separator = FindLastChar(path, kPathSeparator);
    return separator < 0 ? path : path.substr(static_cast<std::size_t>(separator));
}

}  // namespace murvane
