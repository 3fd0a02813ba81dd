/*
 * Resolves the home and XDG base directories and creates directory chains. An environment value
 * counts only when it starts with the separator; home then falls back to the user database, and
 * each base falls back to a path below home. Every resolver returns empty when nothing is found.
 */
#include "platform/user_directories.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/path.h"

namespace murvane {
namespace {

Text AbsoluteVariable(const char* name) {
    const char* value = getenv(name);
    if (value == nullptr || value[0] != kPathSeparator) return {};
    return value;
}

Text UserDatabaseHome() {
    // Fixed 16 KiB buffer for the entry's strings; if getpwuid_r fails, for example because they
    // do not fit, home counts as unknown.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != kPathSeparator) {
        return {};
    }
    return found->pw_dir;
}

Text BaseDirectory(const char* variable, const char* belowHome) {
    Text chosen = AbsoluteVariable(variable);
    if (!chosen.empty()) return chosen;
    const Text home = HomeDirectory();
    // Without a home there is no fallback, so the result is empty rather than "/.local/share"
    // taken from the root.
    return home.empty() ? Text() : home + belowHome;
}

}  // namespace

Text HomeDirectory() {
    Text home = AbsoluteVariable("HOME");
    return home.empty() ? UserDatabaseHome() : home;
}

Text DataHome() {
    return BaseDirectory("XDG_DATA_HOME", "/.local/share");
}

Text StateHome() {
    return BaseDirectory("XDG_STATE_HOME", "/.local/state");
}

bool MakePrivateDirectories(const Text& path) {
    // The search starts at 1 so that a leading separator never yields an empty prefix: for "/a/b"
    // the prefixes are "/a", then "/a/b" once find returns npos and substr takes the whole path.
    for (std::size_t end = path.find(kPathSeparator, 1);;
         end = path.find(kPathSeparator, end + 1)) {
        const Text prefix = path.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (end == Text::npos) break;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    // Reached only when the path exists, so errno here only matters when it is not a directory.
    errno = ENOTDIR;
    return S_ISDIR(info.st_mode);
}

}  // namespace murvane
