// What the disposal did with one path: done, refused before touching the file, or failed at a
// step of a file operation.
#pragma once

#include "platform/file_operations.h"

namespace murvane {

enum class Refusal {
    None,
    OnlyCopy,     // deleting it would lose the first file of its recording
    FileChanged,  // not the file the scan saw: replaced, rewritten or gone
    NoTarget,     // move mode without an absolute path of an existing directory
};

struct DisposalResult {
    Refusal refusal = Refusal::None;
    FileResult file;
    bool Ok() const { return refusal == Refusal::None && file.Ok(); }
};

}  // namespace murvane
