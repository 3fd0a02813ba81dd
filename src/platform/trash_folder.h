// Finding the freedesktop.org trash that takes a file: the home trash for files on the home
// trash's mount, else the trash at the top of the file's own mount. Files never leave their
// mount on the way to the trash, so trashing is a rename, never a copy.
#pragma once

#include <sys/types.h>

#include <variant>

#include "platform/file_operations.h"
#include "platform/mount_place.h"
#include "platform/owned_descriptor.h"
#include "text/text.h"

namespace murvane {

// Where this user's trashes are.
struct TrashPlaces {
    Text homeTrash;  // $XDG_DATA_HOME/Trash; empty when no home is known
    uid_t uid = 0;   // names the trashes at the top of other mounts

    static TrashPlaces FromEnvironment();
};

// A trash directory opened for one trashing. Its files/ and info/ are held open, so that no
// symbolic link can be swapped in under them meanwhile.
struct TrashFolder {
    Text path;          // the trash directory
    Text topDirectory;  // the top of the mount, which Path= is relative to; empty in the home trash
    OwnedDescriptor files;
    OwnedDescriptor info;
};

// The trash for files of `directory` (a real path: absolute, without links, "." or ".."), which
// lies on `place`; its directories are made 0700 as needed.
// - The home trash when its parent directory lies on `place`.
// - Else, with $topdir the highest directory above `directory` still on `place`:
//   $topdir/.Trash/$uid when $topdir/.Trash is a directory with the sticky bit (not a link) and
//   $uid in it is a directory of this user (not a link);
//   else $topdir/.Trash-$uid, refused when it is a link or not this user's.
// A failure is a FileResult at step TrashFolder.
std::variant<TrashFolder, FileResult> OpenTrashFolder(const TrashPlaces& places,
                                                      const Text& directory,
                                                      const MountPlace& place);

}  // namespace murvane
