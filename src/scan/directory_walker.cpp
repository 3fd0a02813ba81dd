#include "scan/directory_walker.h"

#include "platform/path.h"
#include "platform/pseudo_file_system.h"

namespace murvane {

void DirectoryWalker::WalkDirectory(Text& dir) {
    if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
    const std::optional<FileId> id = IdentityOf(dir);
    if (id && !enteredDirectories_.Insert(*id)) return;
    if (OnPseudoFileSystem(dir, id)) return;
    host_.EnteringDirectory(dir);

    const std::vector<Text> subdirectories =
        MatchMusicFiles(dir, id ? std::optional(id->device) : std::nullopt);
    EnterSubdirectories(dir, subdirectories);
}

// A device is one file system: its kind is asked for once, at the first directory on it that
// can be examined.
bool DirectoryWalker::OnPseudoFileSystem(const Text& dir, const std::optional<FileId>& id) {
    if (id) {
        if (const auto known = pseudoByDevice_.find(id->device); known != pseudoByDevice_.end()) {
            return known->second;
        }
    }
    const std::optional<long> type = FileSystemTypeOf(dir);
    const bool pseudo = type && IsPseudoFileSystemType(*type);
    if (id && type) pseudoByDevice_.emplace(id->device, pseudo);
    return pseudo;
}

// First pass: every entry, with the window's events handled before each one so that a stop
// request is seen at once. The same listing serves the second pass: the subdirectories met on
// the way are returned, in listing order. A name starting with a full stop is a hidden
// directory and stays unvisited; elsewhere in a name ("Vol.2") a full stop means nothing.
std::vector<Text> DirectoryWalker::MatchMusicFiles(const Text& dir, std::optional<dev_t> device) {
    std::vector<Text> subdirectories;
    DirectorySearch search;
    auto entry = search.Start(dir, attribute::kAnyEntry, device);
    const OpenDirectory opened(dir);
    Text path = dir;  // each file's path in turn, in the same room
    bool announced = false;
    for (; entry; entry = search.Next()) {
        host_.ProcessPendingEvents();
        if (host_.StopRequested()) break;
        if ((entry->attributes & attribute::kDirectory) != 0 && entry->name.front() != '.') {
            subdirectories.push_back(entry->name);
        }
        if (entry->name.back() == '.') continue;  // "." and ".."
        if (!IsWantedMusic(entry->name)) continue;
        if (!announced && host_.WantsFilesAhead()) {
            AnnounceMusicFiles(dir, *entry, search.Unvisited());
            announced = true;
        }
        path.resize(dir.size());
        path += entry->name;
        HandOver(opened, entry->name, path);
    }
    search.Close();
    return subdirectories;
}

bool DirectoryWalker::IsWantedMusic(const Text& name) const {
    const MusicKind kind = MusicKindOf(name);
    return kind != MusicKind::None && host_.WantsKind(kind);
}

// By name alone: the kind of entry is known only as each is reached, and a name that turns out
// not to be a file costs one refused open.
void DirectoryWalker::AnnounceMusicFiles(const Text& dir, const DirectoryEntry& first,
                                         std::span<const ListedName> rest) {
    std::vector<Text> paths;
    if (IsWantedMusic(first.name)) paths.push_back(dir + first.name);
    for (const ListedName& listed : rest) {
        if (IsWantedMusic(listed.name)) paths.push_back(dir + listed.name);
    }
    host_.ExpectFiles(std::move(paths));
}

// The stamp at the file's turn comes from the open that serves its read when the host reads it
// now, from a stat otherwise, and from a stat too for a name that cannot be opened as a file (a
// directory, no permission): the scan still records what it was.
void DirectoryWalker::HandOver(const OpenDirectory& directory, const Text& name, const Text& path) {
    OpenedFile opened = host_.ReadsAtTurn() ? directory.OpenFile(name) : OpenedFile();
    const std::optional<FileStamp> stamp =
        opened.IsOpen() ? std::optional(opened.Stamp()) : directory.StampOf(name);
    if (stamp && !handedOver_.Insert(stamp->id)) return;
    host_.MatchFile(path, stamp, std::move(opened));
}

// Second pass: directories, each walked completely before the next one. Every level adds at
// least two bytes to the path, and a directory whose path is longer than the system accepts
// cannot be listed, so the recursion stays a few thousand levels deep at most.
void DirectoryWalker::EnterSubdirectories(const Text& dir, const std::vector<Text>& names) {
    AnnounceSubdirectories(dir, names);
    for (const Text& name : names) {
        if (host_.StopRequested()) break;
        Text subdirectory = dir + name;
        WalkDirectory(subdirectory);
    }
}

void DirectoryWalker::AnnounceSubdirectories(const Text& dir, const std::vector<Text>& names) {
    if (names.empty()) return;
    std::vector<Text> dirs;
    dirs.reserve(names.size());
    for (const Text& name : names) dirs.push_back(dir + name + kPathSeparator);
    host_.ExpectDirectories(dirs);
}

}  // namespace murvane
