// Asks the system to bring a directory and the first bytes of some of its files into memory
// without waiting for the disk: a later listing and later reads then find them there.
#pragma once

#include <functional>

#include "text/text.h"

namespace murvane {

// `dir` ends in the separator; `wanted` picks, by name, the files whose first bytes to fetch.
// Opening each file may wait for the disk: `keepGoing`, asked before each, ends the warming early.
// Each file opened is offered to `keep` (opened as a regular file would be, not yet known to be
// one); a file it does not take is closed.
void WarmDirectory(const Text& dir, const std::function<bool(const Text& name)>& wanted,
                   const std::function<bool()>& keepGoing,
                   const std::function<bool(const Text& name, int fd)>& keep);

}  // namespace murvane
