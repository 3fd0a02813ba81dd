#include "platform/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace murvane {
namespace {

// Whether a search with `filter` could take an entry the listing says is a regular file (its
// attributes are the archive bit and the hidden bit at most).
bool MayTakeRegularFiles(int filter) {
    return (filter & (attribute::kArchive | attribute::kHidden)) != 0;
}

// The names are put in order through their positions: moving a position costs less than moving
// a name, and a folder of songs is sorted at every scan.
std::vector<ListedName> SortedByName(std::vector<ListedName> names) {
    std::vector<std::uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&names](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
    std::vector<ListedName> sorted;
    sorted.reserve(names.size());
    for (const std::uint32_t position : order) sorted.push_back(std::move(names[position]));
    return sorted;
}

// Reads every name of the directory at once, so that no descriptor stays open while the walk
// descends (a deep tree would otherwise run out of them). Regular files a search cannot take are
// left out before sorting: the search for the subfolders of a folder of songs sorts only those.
std::vector<ListedName> ReadNames(const Text& directory, int filter) {
    std::vector<ListedName> names;
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return names;
    const bool regularFiles = MayTakeRegularFiles(filter);
    while (const dirent* entry = readdir(listing)) {
        if (entry->d_type == DT_REG && !regularFiles) continue;
        names.push_back({entry->d_name, entry->d_type, entry->d_ino});
    }
    closedir(listing);
    return SortedByName(std::move(names));
}

int HiddenBit(const Text& name) {
    return !name.empty() && name.front() == '.' ? attribute::kHidden : 0;
}

}  // namespace

int AttributesOf(const Text& path, const Text& name, FileId* id) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    if (id != nullptr) *id = FileId{info.st_dev, info.st_ino};
    const int hidden = HiddenBit(name);
    if (S_ISDIR(info.st_mode)) return attribute::kDirectory | hidden;
    if (S_ISREG(info.st_mode)) {
        return attribute::kArchive | hidden;
    }
    return 0;
}

std::optional<DirectoryEntry> DirectorySearch::Start(const Text& directory, int filter,
                                                     std::optional<dev_t> device) {
    Close();
    directory_ = directory;
    filter_ = filter;
    names_ = ReadNames(directory, filter);
    if (!device && !names_.empty()) device = IdentityOf(directory).value_or(FileId{}).device;
    device_ = device.value_or(0);
    return Next();
}

std::optional<DirectoryEntry> DirectorySearch::Next() {
    while (position_ < names_.size()) {
        ListedName& listed = names_[position_++];
        FileId id;
        const int attributes = AttributesOfListed(listed, id);
        if ((attributes & filter_) != 0) {
            return DirectoryEntry{std::move(listed.name), attributes, id};
        }
    }
    Close();
    return std::nullopt;
}

// Directories and regular files are known from the listing itself, with the inode it names
// and the device of this directory; links and entries of unknown kind are looked at. The
// read-only bit is not worked out for files known from the listing: no filter depends on it.
int DirectorySearch::AttributesOfListed(const ListedName& listed, FileId& id) const {
    id = FileId{device_, listed.inode};
    switch (listed.type) {
        case DT_DIR:
            return attribute::kDirectory | HiddenBit(listed.name);
        case DT_REG:
            return attribute::kArchive | HiddenBit(listed.name);
        case DT_LNK:
        case DT_UNKNOWN:
            return AttributesOf(directory_ + listed.name, listed.name, &id);
        default:
            return 0;
    }
}

void DirectorySearch::Close() {
    names_.clear();
    names_.shrink_to_fit();
    position_ = 0;
}

}  // namespace murvane
