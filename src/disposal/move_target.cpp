/*
 * Checks the confirmed move target and gives it back as a directory path that ends in one
 * separator, or nothing when it does not qualify.
 */
#include "disposal/move_target.h"

#include "platform/directory_search.h"
#include "platform/path.h"

namespace murvane {

std::optional<Text> MoveDirectoryOf(const Text& confirmedTarget) {
    if (confirmedTarget.empty() || confirmedTarget.front() != kPathSeparator) return std::nullopt;
    if ((AttributesOf(confirmedTarget, FileNameOf(confirmedTarget)) & attribute::kDirectory) == 0) {
        return std::nullopt;
    }
    // A target that already ends in the separator, such as the root, is returned unchanged, so no
    // doubled separator is made.
    if (confirmedTarget.back() == kPathSeparator) return confirmedTarget;
    return confirmedTarget + kPathSeparator;
}

}  // namespace murvane
