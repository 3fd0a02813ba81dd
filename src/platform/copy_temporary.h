// The named temporary file a copy writes where the file system has no unnamed ones, and the
// clearing of those that a run ended half-way (killed, power cut) left behind.
#pragma once

#include <ctime>

#include "text/text.h"

namespace murvane {

// The mkostemp pattern of a temporary in `directory` (which ends in the separator or not).
Text CopyTemporaryPattern(const Text& directory);

// Whether `name` is one that CopyTemporaryPattern makes.
bool IsCopyTemporaryName(const Text& name);

// Removes from `directory` the regular files named as copy temporaries that nothing has touched
// for more than an hour before `now` (seconds since the epoch): a younger one may be another
// run's copy in progress. Answers how many went.
int RemoveStaleCopyTemporaries(const Text& directory, std::time_t now);

}  // namespace murvane
