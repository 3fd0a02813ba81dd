#include "reactions/disposal_results.h"

#include "disposal/disposal_reason.h"

namespace murvane {
namespace {

constexpr Control kDetailList = Control::超级列表框_辅;

DisposalOutcome OutcomeOf(const DisposalReport& report) {
    if (report.result.Ok()) {
        return {RowState::Done, DoneWords(report.action, report.result) + "：" + report.path};
    }
    const bool moving = report.action == DisposalAction::Move;
    return {RowState::Failed, Text(moving ? "移动失败：" : "删除失败：") +
                                  DisposalReason(report.result) + "\n" + report.path};
}

void Mark(Form& form, int row, const DisposalOutcome& outcome) {
    form.SetRowTick(kDetailList, row, 0);
    form.SetRowState(kDetailList, row, outcome.state);
    form.SetRowTooltip(kDetailList, row, outcome.tooltip);
}

}  // namespace

// A file once deleted or moved stays so: a later attempt on the same path (it was queued twice)
// fails for want of the file, which says nothing new about it.
void ShowDisposalResult(AppContext& app, const DisposalReport& report) {
    if (AlreadyDisposed(app, report.path)) return;
    const DisposalOutcome& outcome = app.state.disposalOutcomes[report.path] = OutcomeOf(report);
    Form& form = app.form;
    const int rows = form.RowCount(kDetailList);
    for (int row = 0; row < rows; ++row) {
        if (form.Cell(kDetailList, row, 3) == report.path) Mark(form, row, outcome);
    }
}

bool ShowKnownOutcome(AppContext& app, int row, const Text& path) {
    const auto found = app.state.disposalOutcomes.find(path);
    if (found == app.state.disposalOutcomes.end()) return false;
    Mark(app.form, row, found->second);
    return true;
}

bool AlreadyDisposed(const AppContext& app, const Text& path) {
    const auto found = app.state.disposalOutcomes.find(path);
    return found != app.state.disposalOutcomes.end() && found->second.state == RowState::Done;
}

}  // namespace murvane
