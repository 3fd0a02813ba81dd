// The reason of a failed file-system call in the window's words.
#pragma once

#include "text/text.h"

namespace murvane {

// Chinese words for the errnos that opening, deleting, moving and copying files meet; any other
// errno is named by its number ("错误 123"), which a user can still look up or report.
Text ErrorWords(int error);

}  // namespace murvane
