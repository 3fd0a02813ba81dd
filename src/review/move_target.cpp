/*
 * Turns a confirmed move target into a directory path ending in exactly one separator, or none
 * when it is not absolute or does not name an existing directory.
 */
#include "review/move_target.h"

#include <sys/stat.h>

#include "platform/path.h"

namespace murvane {

std::optional<Text> MoveDirectoryOf(const Text& confirmedTarget) {
    if (confirmedTarget.empty() || confirmedTarget.front() != kPathSeparator) return std::nullopt;
    struct stat info {};
    if (stat(confirmedTarget.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    if (confirmedTarget.back() == kPathSeparator) return confirmedTarget;
    return confirmedTarget + kPathSeparator;
}

}  // namespace murvane
