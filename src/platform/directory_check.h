// Whether a search directory can be walked at all, asked before the walk: the walk itself skips
// what it cannot list without a word, which for the directory the user named would report a
// scan that never ran as one that found nothing.
#pragma once

#include "text/text.h"

namespace murvane {

enum class DirectoryTrouble {
    None,
    NotAbsolute,   // a path relative to a working directory the user never chose
    Missing,       // nothing by that name, or a file where a folder of the path should be
    NotDirectory,  // a file, not a folder
    Unreadable,    // there, but it cannot be opened; `error` says why
};

struct DirectoryCheck {
    DirectoryTrouble trouble = DirectoryTrouble::None;
    int error = 0;  // the errno of the failed call; 0 when there was none
};

DirectoryCheck CheckSearchDirectory(const Text& path);

}  // namespace murvane
