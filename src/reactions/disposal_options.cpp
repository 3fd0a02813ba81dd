/*
 * Handles the disposal options: the delete and move ticks, the target box, and the keep-best and
 * delete-for-good ticks, each written into AppState. A confirmed delete unticks move, and a ticked
 * move unticks delete.
 */
#include "reactions/disposal_options.h"

#include "platform/path.h"

namespace murvane {
namespace {

using enum Control;

// Writes the picker's answer into the target box; true when a directory was chosen. A cancel
// writes the empty text, which TargetTextChanged turns back into the placeholder.
bool PickTarget(AppContext& app) {
    app.state.moveTarget.BeginChoosing();
    const Text chosen = app.form.PickFolder("请选择目录...");
    app.state.moveTarget.EndChoosing();
    app.form.SetText(编辑框2, chosen);
    return !chosen.empty();
}

void EndTargetWithSeparator(Form& form) {
    const Text target = form.GetText(编辑框2);
    // The separator is added only when the text does not already end in one, so a target that
    // already has it is left as it is.
    if (target.empty() || target.back() != kPathSeparator) {
        form.SetText(编辑框2, target + kPathSeparator);
    }
}

// The worker moves only into a target the user has finished choosing; the placeholder is none.
void ConfirmTarget(AppContext& app) {
    const Text target = app.form.GetText(编辑框2);
    app.state.moveTarget.Set(target == kTargetPlaceholder ? Text() : target);
}

}  // namespace

void DeleteBoxClicked(AppContext& app) {
    Form& form = app.form;
    // Unticking needs no question. Ticking asks first, in words set by DeleteForGood, and a No
    // unticks the box again so that the tick and DeleteMode agree.
    if (form.Tick(选择框_自动删除) == 0) {
        app.state.DeleteMode = 0;
        return;
    }
    const MessageAnswer answer =
        form.ShowMessage(app.state.DeleteForGood == 1
                             ? "选中此项，处理结果时将删除搜索到的重复文件，且不能恢复！"
                             : "选中此项，处理结果时将把搜索到的重复文件放入回收站，可以恢复。",
                         " 重要提示...", MessageKind::YesNoInfo);
    if (answer == MessageAnswer::Yes) {
        form.SetTick(选择框_自动移动, 0);
        app.state.DeleteMode = 1;
        app.state.MoveMode = 0;
    } else {
        form.SetTick(选择框_自动删除, 0);
        app.state.DeleteMode = 0;
    }
}

void MoveBoxClicked(AppContext& app) {
    Form& form = app.form;
    // Unticking move puts the placeholder back, which ConfirmTarget turns into an empty target.
    if (form.Tick(选择框_自动移动) == 0) {
        app.state.MoveMode = 0;
        form.SetText(编辑框2, kTargetPlaceholder);
        ConfirmTarget(app);
        return;
    }
    app.state.MoveMode = 1;
    app.state.DeleteMode = 0;
    if (PickTarget(app)) EndTargetWithSeparator(form);
    ConfirmTarget(app);
    // Delete is unticked after the picker, whatever its answer, to match DeleteMode being set to 0
    // above.
    form.SetTick(选择框_自动删除, 0);
}

void TargetTextChanged(AppContext& app) {
    // Only an emptied box is reset: the placeholder returns and move is unticked, since a move
    // needs a target.
    if (!app.form.GetText(编辑框2).empty()) return;
    app.form.SetText(编辑框2, kTargetPlaceholder);
    app.form.SetTick(选择框_自动移动, 0);
    app.state.MoveMode = 0;
    ConfirmTarget(app);
}

void TargetEditingDone(AppContext& app) {
    ConfirmTarget(app);
}

void TargetBoxDoubleClicked(AppContext& app) {
    Form& form = app.form;
    // A cancel leaves the ticks and modes as they were and only confirms the box's text again.
    if (!PickTarget(app)) {
        ConfirmTarget(app);
        return;
    }
    form.SetTick(选择框_自动删除, 0);
    form.SetTick(选择框_自动移动, 1);
    form.FocusMainWindow();
    app.state.DeleteMode = 0;
    app.state.MoveMode = 1;
    EndTargetWithSeparator(form);
    ConfirmTarget(app);
}

void KeepBestBoxClicked(AppContext& app) {
    app.state.KeepBest = app.form.Tick(选择框_保留最好);
}

void DeleteForGoodBoxClicked(AppContext& app) {
    app.state.DeleteForGood = app.form.Tick(选择框_彻底删除);
}

}  // namespace murvane
