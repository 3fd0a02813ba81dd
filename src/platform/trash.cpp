#include "platform/trash.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <memory>

#include "platform/path.h"
#include "platform/trash_info.h"

namespace murvane {
namespace {

constexpr const char* kInfoSuffix = ".trashinfo";
constexpr std::size_t kInfoSuffixLength = 10;
// Past this many taken names something else is wrong with the trash.
constexpr int kMostNameAttempts = 10000;

FileResult SourceFailure(int error) {
    return FileResult::Failed(FileStep::TrashSource, error);
}

// The file to be trashed: its real directory held open, and its name in it.
struct Source {
    OwnedDescriptor directory;
    Text directoryPath;
    Text name;
    MountPlace place;
};

Text AbsolutePath(const Text& path) {
    if (path.starts_with(kPathSeparator)) return path;
    const std::unique_ptr<char, decltype(&free)> here(getcwd(nullptr, 0), &free);
    return here ? Text(here.get()) + kPathSeparator + path : path;
}

std::variant<Source, FileResult> SourceOf(const Text& path) {
    if (path.empty() || path.find('\0') != Text::npos) return SourceFailure(EINVAL);
    const Text absolute = AbsolutePath(path);
    const Text name = FileNameOf(absolute);
    if (name.empty() || name == "." || name == "..") return SourceFailure(EINVAL);
    // The directory without links: the top of its mount and the path in the record are found
    // from where it really lies.
    const Text directory = absolute.substr(0, absolute.size() - name.size());
    const std::unique_ptr<char, decltype(&free)> real(realpath(directory.c_str(), nullptr), &free);
    if (!real) return SourceFailure(errno);
    OwnedDescriptor opened(open(real.get(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!opened.IsOpen()) return SourceFailure(errno);
    struct stat info {};
    if (fstatat(opened.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return SourceFailure(errno);
    }
    if (S_ISDIR(info.st_mode)) return SourceFailure(EISDIR);
    // The entry is renamed within the directory's file system, whatever the file itself is.
    const std::optional<MountPlace> place = MountPlaceOf(opened.Get(), "");
    if (!place) return SourceFailure(errno);
    return Source{std::move(opened), real.get(), name, *place};
}

// The path the record names: absolute for the home trash, relative to the top of the mount in
// the mount's own trash.
Text RecordedPath(const Source& source, const TrashFolder& folder) {
    Text full = source.directoryPath == Text(1, kPathSeparator)
                    ? source.directoryPath + source.name
                    : source.directoryPath + kPathSeparator + source.name;
    if (folder.topDirectory.empty()) return full;
    const std::size_t topLength =
        folder.topDirectory == Text(1, kPathSeparator) ? 1 : folder.topDirectory.size() + 1;
    return full.substr(topLength);
}

// The attempt-th name for the file in the trash: its own, then "name.2", "name.3", ... each
// short enough that its record's name still fits a directory entry.
Text TrashNameFor(const Text& name, int attempt) {
    const Text suffix = attempt == 1 ? Text() : "." + NumberText(attempt);
    const std::size_t room = NAME_MAX - kInfoSuffixLength - suffix.size();
    std::size_t kept = 0;
    while (kept < name.size()) {
        const std::size_t length = CharLengthAt(name, kept);
        if (kept + length > room) break;
        kept += length;
    }
    return name.substr(0, kept) + suffix;
}

bool WriteWhole(int fd, const Text& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes info/NAME.trashinfo, only when no such record exists: 0 when it holds `text`, EEXIST
// when the name is taken, else the errno of what failed (and nothing is left behind).
int WriteRecord(int infoDirectory, const Text& infoName, const Text& text) {
    OwnedDescriptor record(openat(infoDirectory, infoName.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!record.IsOpen()) return errno;
    if (WriteWhole(record.Get(), text) && record.CloseNow()) return 0;
    const int error = errno;
    unlinkat(infoDirectory, infoName.c_str(), 0);
    return error;
}

Text JoinedPath(const Text& directory, const Text& name) {
    return directory + kPathSeparator + name;
}

}  // namespace

bool NoTrashCanTake(const FileResult& result) {
    switch (result.step) {
        case FileStep::TrashFolder:
        case FileStep::TrashInfo:
            return true;
        case FileStep::Rename:
        case FileStep::RenameLink:
            return result.error == EXDEV;
        default:
            return false;
    }
}

TrashResult Trash::Put(const Text& path) const {
    auto source = SourceOf(path);
    if (const FileResult* failed = std::get_if<FileResult>(&source)) return {*failed, {}, {}, {}};
    const Source& file = std::get<Source>(source);
    auto opened = OpenTrashFolder(places_, file.directoryPath, file.place);
    if (const FileResult* failed = std::get_if<FileResult>(&opened)) return {*failed, {}, {}, {}};
    const TrashFolder& folder = std::get<TrashFolder>(opened);

    const Text record = TrashInfoText(RecordedPath(file, folder), std::time(nullptr));
    for (int attempt = 1; attempt <= kMostNameAttempts; ++attempt) {
        const Text trashName = TrashNameFor(file.name, attempt);
        const Text infoName = trashName + kInfoSuffix;
        const int injected = faults_ ? faults_->ErrorAt(FileStep::TrashInfo) : 0;
        const int error =
            injected != 0 ? injected : WriteRecord(folder.info.Get(), infoName, record);
        if (error == EEXIST) continue;
        if (error != 0) return {FileResult::Failed(FileStep::TrashInfo, error), {}, {}, {}};
        const FileResult renamed = RenameWithoutReplacing(file.directory.Get(), file.name,
                                                          folder.files.Get(), trashName, faults_);
        if (!renamed.Ok()) unlinkat(folder.info.Get(), infoName.c_str(), 0);
        // A file without its record in files/ holds the name: the next one is tried.
        if (renamed.error == EEXIST && renamed.step != FileStep::RenameUnlink) continue;
        if (!renamed.Ok()) return {renamed, {}, {}, {}};
        struct stat info {};
        fstatat(folder.files.Get(), trashName.c_str(), &info, AT_SYMLINK_NOFOLLOW);
        return {FileResult::Done(), JoinedPath(JoinedPath(folder.path, "files"), trashName),
                JoinedPath(JoinedPath(folder.path, "info"), infoName), StampOf(info)};
    }
    return {FileResult::Failed(FileStep::TrashInfo, EEXIST), {}, {}, {}};
}

FileResult Trash::Restore(const Text& trashedPath, const Text& originalPath) const {
    const Text name = FileNameOf(trashedPath);
    const Text files = trashedPath.substr(0, trashedPath.size() - name.size());
    if (name.empty() || !files.ends_with("/files/")) {
        return FileResult::Failed(FileStep::TrashSource, EINVAL);
    }
    const FileResult renamed =
        RenameWithoutReplacing(AT_FDCWD, trashedPath, AT_FDCWD, originalPath, faults_);
    if (!renamed.Ok()) return renamed;
    const Text trashDirectory = files.substr(0, files.size() - 6);
    unlink(JoinedPath(trashDirectory + "info", name + kInfoSuffix).c_str());
    return FileResult::Done();
}

}  // namespace murvane
