#include "platform/trash_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/path.h"
#include "platform/user_directories.h"

namespace murvane {
namespace {

using FolderOrFailure = std::variant<TrashFolder, FileResult>;

FileResult FolderFailure(int error) {
    return FileResult::Failed(FileStep::TrashFolder, error);
}

Text ParentOf(const Text& path) {
    const auto separator = path.rfind(kPathSeparator);
    return separator == 0 || separator == Text::npos ? Text(1, kPathSeparator)
                                                     : path.substr(0, separator);
}

// The place of `path`, or of the nearest directory above it that exists: where a directory made
// at `path` would lie.
std::optional<MountPlace> PlaceWhereMade(Text path) {
    for (;;) {
        const std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
        if (real) return MountPlaceOf(AT_FDCWD, real.get());
        if (errno != ENOENT || path == Text(1, kPathSeparator)) return std::nullopt;
        path = ParentOf(path);
    }
}

// The entry `name` of `parent` itself, never what a link there leads to, held open. With
// `create`, a missing one is made a 0700 directory first. Fails with ELOOP for a link, ENOTDIR
// for anything else that is not a directory, EPERM for a directory of another user when `owner`
// is given.
std::variant<OwnedDescriptor, int> OpenDirectoryEntry(int parent, const Text& name, bool create,
                                                      std::optional<uid_t> owner) {
    if (create && mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    OwnedDescriptor entry(openat(parent, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.IsOpen()) return errno;
    struct stat info {};
    if (fstat(entry.Get(), &info) != 0) return errno;
    if (S_ISLNK(info.st_mode)) return ELOOP;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    if (owner && info.st_uid != *owner) return EPERM;
    return entry;
}

// Opens (making them as needed) files/ and info/ of the trash directory `trash`, and makes sure
// that files/ lies where the file is: a rename into it must not cross mounts.
FolderOrFailure OpenFilesAndInfo(const OwnedDescriptor& trash, Text path, Text topDirectory,
                                 const MountPlace& place) {
    auto files = OpenDirectoryEntry(trash.Get(), "files", true, std::nullopt);
    if (const int* error = std::get_if<int>(&files)) return FolderFailure(*error);
    auto info = OpenDirectoryEntry(trash.Get(), "info", true, std::nullopt);
    if (const int* error = std::get_if<int>(&info)) return FolderFailure(*error);
    OwnedDescriptor filesDescriptor = std::get<OwnedDescriptor>(std::move(files));
    const std::optional<MountPlace> filesPlace = MountPlaceOf(filesDescriptor.Get(), "");
    if (!filesPlace) return FolderFailure(errno);
    if (!filesPlace->SameMount(place)) return FolderFailure(EXDEV);
    return TrashFolder{std::move(path), std::move(topDirectory), std::move(filesDescriptor),
                       std::get<OwnedDescriptor>(std::move(info))};
}

FolderOrFailure OpenHomeTrash(const Text& homeTrash, const MountPlace& place) {
    const Text parentPath = ParentOf(homeTrash);
    if (!MakePrivateDirectories(parentPath)) return FolderFailure(errno);
    const OwnedDescriptor parent(open(parentPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.IsOpen()) return FolderFailure(errno);
    auto trash = OpenDirectoryEntry(parent.Get(), FileNameOf(homeTrash), true, std::nullopt);
    if (const int* error = std::get_if<int>(&trash)) return FolderFailure(*error);
    return OpenFilesAndInfo(std::get<OwnedDescriptor>(trash), homeTrash, {}, place);
}

// The highest directory at or above `directory` that still lies on `place`.
Text TopDirectoryOf(const Text& directory, const MountPlace& place) {
    Text top = directory;
    while (top != Text(1, kPathSeparator)) {
        const Text parent = ParentOf(top);
        const std::optional<MountPlace> above = MountPlaceOf(AT_FDCWD, parent);
        if (!above || !above->SameMount(place)) break;
        top = parent;
    }
    return top;
}

Text Joined(const Text& directory, const Text& name) {
    return directory == Text(1, kPathSeparator) ? directory + name
                                                : directory + kPathSeparator + name;
}

// $topdir/.Trash/$uid, when the administrator made $topdir/.Trash for all users: only a sticky
// directory keeps users from removing each other's trashes, and a link could lead anywhere.
std::optional<OwnedDescriptor> OpenSharedTrash(int top, uid_t uid) {
    auto shared = OpenDirectoryEntry(top, ".Trash", false, std::nullopt);
    if (std::holds_alternative<int>(shared)) return std::nullopt;
    struct stat info {};
    if (fstat(std::get<OwnedDescriptor>(shared).Get(), &info) != 0 ||
        (info.st_mode & S_ISVTX) == 0) {
        return std::nullopt;
    }
    // Anyone may make the user's entry in a shared directory before the user does.
    auto own =
        OpenDirectoryEntry(std::get<OwnedDescriptor>(shared).Get(), NumberText(uid), true, uid);
    if (std::holds_alternative<int>(own)) return std::nullopt;
    return std::get<OwnedDescriptor>(std::move(own));
}

FolderOrFailure OpenMountTrash(const Text& directory, const MountPlace& place, uid_t uid) {
    const Text topPath = TopDirectoryOf(directory, place);
    const OwnedDescriptor top(open(topPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top.IsOpen()) return FolderFailure(errno);
    if (std::optional<OwnedDescriptor> shared = OpenSharedTrash(top.Get(), uid)) {
        return OpenFilesAndInfo(*shared, Joined(Joined(topPath, ".Trash"), NumberText(uid)),
                                topPath, place);
    }
    const Text name = ".Trash-" + NumberText(uid);
    auto own = OpenDirectoryEntry(top.Get(), name, true, uid);
    if (const int* error = std::get_if<int>(&own)) return FolderFailure(*error);
    return OpenFilesAndInfo(std::get<OwnedDescriptor>(own), Joined(topPath, name), topPath, place);
}

}  // namespace

TrashPlaces TrashPlaces::FromEnvironment() {
    const Text dataHome = DataHome();
    return {dataHome.empty() ? Text() : dataHome + "/Trash", getuid()};
}

FolderOrFailure OpenTrashFolder(const TrashPlaces& places, const Text& directory,
                                const MountPlace& place) {
    if (!places.homeTrash.empty()) {
        const std::optional<MountPlace> home = PlaceWhereMade(ParentOf(places.homeTrash));
        if (home && home->SameMount(place)) return OpenHomeTrash(places.homeTrash, place);
    }
    return OpenMountTrash(directory, place, places.uid);
}

}  // namespace murvane
