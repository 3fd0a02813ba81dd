// What the disposal did with one path: done, refused before touching the file, or failed at a
// step of a file operation.
#pragma once

#include "platform/file_operations.h"

namespace murvane {

enum class Refusal {
    None,
    OnlyCopy,         // deleting it would lose the last copy of its recording
    FileChanged,      // not the file the scan saw: replaced or rewritten
    FileGone,         // nothing is at its path any more
    NoTarget,         // move mode without an absolute path of an existing directory
    KeptCopyChanged,  // the copy that was to stay is gone, or is no longer what the scan saw
    EarlierScan,      // chosen from the lists of a scan that another one has replaced
    OnOverlay,        // an overlay mount's file, or kept copy, may be the other one's lower file
    LinkNotMoved,     // a symbolic link: moving it would move the link, not the song
    NoTrash,          // no trash on the file's mount can take it: it stays where it is
};

struct DisposalResult {
    Refusal refusal = Refusal::None;
    FileResult file;
    bool linkOnly = false;  // what was deleted was a symbolic link: the file it led to stays
    Text destination;       // where the file went: its path in the trash or at the target
    static DisposalResult Refused(Refusal why) { return {why, {}, false, {}}; }
    static DisposalResult Of(FileResult file) { return {Refusal::None, file, false, {}}; }
    bool Ok() const { return refusal == Refusal::None && file.Ok(); }
};

}  // namespace murvane
