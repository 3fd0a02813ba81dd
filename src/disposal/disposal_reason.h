// Why the disposal could not deal with a file, in the user's words.
#pragma once

#include "disposal/disposal_report.h"
#include "disposal/disposal_result.h"
#include "text/text.h"

namespace murvane {

// Empty for a result that did not fail.
Text DisposalReason(const DisposalResult& result);

// What became of a file that was dealt with: "已放入回收站", "已删除", "已移走", or, for a symbolic
// link, that only the link went.
Text DoneWords(DisposalAction action, const DisposalResult& result);

}  // namespace murvane
