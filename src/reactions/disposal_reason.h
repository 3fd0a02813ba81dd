// Why the disposal could not deal with a file, in the user's words.
#pragma once

#include "disposal/disposal_result.h"
#include "text/text.h"

namespace murvane {

// Empty for a result that did not fail.
Text DisposalReason(const DisposalResult& result);

}  // namespace murvane
