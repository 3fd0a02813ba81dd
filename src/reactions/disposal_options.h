// The delete and move options and the target box, kept in step with DeleteMode and MoveMode.
// Delete and move exclude each other. The keep-best and delete-for-good boxes each follow their
// own tick into KeepBest and DeleteForGood.
#pragma once

#include "reactions/app_context.h"

namespace murvane {

inline constexpr const char* kTargetPlaceholder = " 双击修改目录";

void DeleteBoxClicked(AppContext& app);
void MoveBoxClicked(AppContext& app);
void TargetTextChanged(AppContext& app);
// Enter in the target box, or leaving it: what it holds becomes the move target.
void TargetEditingDone(AppContext& app);
void TargetBoxDoubleClicked(AppContext& app);
void KeepBestBoxClicked(AppContext& app);
void DeleteForGoodBoxClicked(AppContext& app);

}  // namespace murvane
