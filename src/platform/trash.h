// Deletion that can be taken back: the freedesktop.org trash (its Trash standard, version 1.0),
// shared with the desktop's file managers. A file goes to the trash of its own mount by a rename,
// never by a copy; where no trash there can take it, it stays where it is.
#pragma once

#include <utility>

#include "platform/file_identity.h"
#include "platform/file_operations.h"
#include "platform/trash_folder.h"
#include "text/text.h"

namespace murvane {

struct TrashResult {
    FileResult file;   // what failed and why; see NoTrashCanTake
    Text trashedPath;  // the file's path in the trash's files/, once it is there
    Text infoPath;     // its record, info/NAME.trashinfo, beside
    FileStamp stamp;   // identity and size of what went to the trash: the entry itself, a link
                       // not followed
    bool Ok() const { return file.Ok(); }
};

// True when a failure lies with the trash rather than with the file: no trash on the file's
// mount could be found, made or trusted, its record could not be written (a read-only mount, a
// FAT volume of another user, a trash directory that is a symbolic link), or the rename into it
// would cross mounts. The window says "无法放入回收站" for these.
bool NoTrashCanTake(const FileResult& result);

class Trash {
  public:
    explicit Trash(TrashPlaces places = TrashPlaces::FromEnvironment(),
                   FaultInjector* faults = nullptr)
        : places_(std::move(places)), faults_(faults) {}

    // Moves the file at `path` (a symbolic link itself, not what it leads to; never a
    // directory) into its trash. The record info/NAME.trashinfo is made first, never replacing
    // another (NAME is the file's name, else "name.2", "name.3", ... the first that is free in
    // both files/ and info/); then the file is renamed to files/NAME without replacing
    // anything, and when that fails the record goes again. Safe on any thread.
    TrashResult Put(const Text& path) const;

    // Puts the file at `trashedPath` (a path in a trash's files/) back at `originalPath` by a
    // rename that never replaces anything there, then removes its .trashinfo. A record that
    // cannot be removed stays behind as a stale entry of the trash: the file itself is back.
    FileResult Restore(const Text& trashedPath, const Text& originalPath) const;

  private:
    TrashPlaces places_;
    FaultInjector* faults_;
};

// The file at `path` into the trash of this user, as Trash::Put.
inline TrashResult TrashFile(const Text& path) {
    return Trash().Put(path);
}

}  // namespace murvane
