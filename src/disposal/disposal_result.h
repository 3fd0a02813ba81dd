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
};

struct DisposalResult {
    Refusal refusal = Refusal::None;
    FileResult file;
    bool Ok() const { return refusal == Refusal::None && file.Ok(); }
};

}  // namespace murvane
