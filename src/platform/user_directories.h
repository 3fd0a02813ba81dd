// The base directories where a user's programs keep data and state, as the XDG base directory
// rules name them. A variable that is unset, empty or not an absolute path counts as unset.
#pragma once

#include "text/text.h"

namespace murvane {

// The home directory: $HOME, else the user database's entry; empty when neither is known.
Text HomeDirectory();
// $XDG_DATA_HOME, else ~/.local/share.
Text DataHome();
// $XDG_STATE_HOME, else ~/.local/state.
Text StateHome();

// Makes `path` and every missing directory above it with mode 0700, as the base directory rules
// ask; true when it is a directory in the end (errno tells why not).
bool MakePrivateDirectories(const Text& path);

}  // namespace murvane
