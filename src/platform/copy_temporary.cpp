/*
 * Builds and recognises the names of copy temporaries: a fixed prefix followed by six letters or
 * digits chosen by mkostemp. It also removes those left untouched for more than an hour, with
 * DirectoryCloser closing the listing on every return.
 */
#include "platform/copy_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "platform/path.h"

namespace murvane {
namespace {

constexpr std::string_view kPrefix = ".murvane-copy-";
constexpr std::string_view kRandomPart = "XXXXXX";  // mkostemp's letters and digits
constexpr std::time_t kStaleAfterSeconds = 60 * 60;

bool IsTemplateCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A write moves the modification time and a change of attributes the change time; copying the
// source's time onto the temporary puts the first far back, so the later of both tells the age.
std::time_t LastTouched(const struct stat& info) {
    return std::max(info.st_mtim.tv_sec, info.st_ctim.tv_sec);
}

class DirectoryCloser {
  public:
    explicit DirectoryCloser(DIR* directory) : directory_(directory) {}
    ~DirectoryCloser() {
        if (directory_ != nullptr) closedir(directory_);
    }
    DirectoryCloser(const DirectoryCloser&) = delete;
    DirectoryCloser& operator=(const DirectoryCloser&) = delete;

  private:
    DIR* directory_;
};

}  // namespace

Text CopyTemporaryPattern(const Text& directory) {
    // Adds a separator only when one is missing, so "/music" and "/music/" both give
    // "/music/.murvane-copy-XXXXXX".
    const bool separated = !directory.empty() && directory.back() == kPathSeparator;
    return directory + (separated ? "" : Text(1, kPathSeparator)) + Text(kPrefix) +
           Text(kRandomPart);
}

bool IsCopyTemporaryName(const Text& name) {
    // The name must be exactly the prefix plus six characters; anything longer or shorter is some
    // other file.
    if (name.size() != kPrefix.size() + kRandomPart.size() || !name.starts_with(kPrefix)) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<long>(kPrefix.size()), name.end(),
                       IsTemplateCharacter);
}

int RemoveStaleCopyTemporaries(const Text& directory, std::time_t now) {
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return 0;
    DirectoryCloser closer(listing);
    const int fd = dirfd(listing);
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const Text name = entry->d_name;
        if (!IsCopyTemporaryName(name)) continue;
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW looks at a link itself, so a link under such a name is skipped as
        // not regular rather than judged by its target.
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        // A file touched exactly 3600 seconds ago is kept; only an age above that removes it.
        if (now - LastTouched(info) <= kStaleAfterSeconds) continue;
        // A failed unlink is passed over and not counted.
        if (unlinkat(fd, name.c_str(), 0) == 0) ++removed;
    }
    return removed;
}

}  // namespace murvane
