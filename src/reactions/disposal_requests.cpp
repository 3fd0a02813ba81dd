#include "reactions/disposal_requests.h"

#include <set>
#include <vector>

#include "disposal/disposal_worker.h"
#include "match/kept_copies.h"
#include "reactions/disposal_results.h"
#include "reactions/review_lists.h"
#include "ui/panes.h"

namespace murvane {
namespace {

using enum Control;

// The request carries what the scan knew of the path; the worker checks the file against it.
// A file already deleted or moved is not asked for again: the attempt could only fail.
void RequestDisposal(AppContext& app, const Text& path, int scan) {
    if (AlreadyDisposed(app, path)) return;
    DisposalRequest request{path, std::nullopt, scan, std::nullopt};
    if (const std::optional<ScannedFile> scanned = FindScanned(app.state.match, path)) {
        request.scanned = scanned->stamp;
        request.kept = KeptCopyOf(app.state.match, path);
    }
    if (app.state.disposalQueue.Append(std::move(request), app.state.DisposalBusy)) {
        app.disposal.StartDisposalWorker();
    }
}

// The selected main-list rows in ascending order, then the ticked ones not selected.
std::vector<int> WorkList(const Form& form) {
    std::vector<int> rows = form.SelectedRows(超级列表框_主);
    std::set<int> taken(rows.begin(), rows.end());
    const int count = form.RowCount(超级列表框_主);
    for (int row = 0; row < count; ++row) {
        if (form.RowTick(超级列表框_主, row) == 1 && taken.insert(row).second) rows.push_back(row);
    }
    return rows;
}

// The surplus copies of the first group with the row's title: the kept copy of each recording
// stays on disk, and so does a copy that is likely another recording.
void QueueSurplusCopies(AppContext& app, int row) {
    const Text title = app.form.Cell(超级列表框_主, row, 1);
    MatchState& match = app.state.match;
    const int position = FirstGroupWithTitle(match, title);
    if (position == 0) return;
    const std::vector<Text> paths = GroupAt(match, position).paths;
    for (const Text& path : paths) {
        if (IsSurplusCopy(match, path)) RequestDisposal(app, path, app.state.ScanNumber);
    }
}

// With neither option ticked the worker would only count every file as untouched: the user is
// told so before anything is queued.
bool HasDisposalMode(AppContext& app) {
    if (app.state.DeleteMode == 1 || app.state.MoveMode == 1) return true;
    app.form.ShowMessage("没有处理任何文件：请先勾选“删除重复文件”或“移到”。", " 提示...",
                         MessageKind::OkError);
    app.form.SetPane(kTaskPane, " 没有处理：未选择删除或移到");
    return false;
}

// The question says which deletion will happen: into the trash, or for good.
bool ConfirmDeletion(AppContext& app) {
    if (app.state.DeleteMode != 1) return true;
    const Text question = app.state.DeleteForGood == 1
                              ? "是否删除重复文件，删除将不能恢复。"
                              : "是否将重复文件放入回收站？放入回收站的文件可以恢复。";
    return app.form.ShowMessage(question, " 重要提示...", MessageKind::YesNoInfo) ==
           MessageAnswer::Yes;
}

}  // namespace

void ProcessTicked(AppContext& app) {
    Form& form = app.form;
    const int rows = form.RowCount(超级列表框_辅);
    if (rows < 2 || !HasDisposalMode(app)) return;
    // A deletion for good cannot be taken back: 处理 asks first, as 自动处理全部 always does.
    if (app.state.DeleteMode == 1 && app.state.DeleteForGood == 1 && !ConfirmDeletion(app)) return;
    ChooseKeptCopies(app);
    for (int row = 0; row < rows; ++row) {
        if (form.RowTick(超级列表框_辅, row) == 1)
            RequestDisposal(app, form.Cell(超级列表框_辅, row, 3), app.state.detailListScan);
    }
}

void ProcessAll(AppContext& app) {
    Form& form = app.form;
    if (form.RowCount(超级列表框_主) == 0) return;
    if (app.state.DisposalStopFlag == 0) {
        form.SetCaption(按钮_处理全部, "自动处理全部");
        app.state.DisposalStopFlag = 1;
        return;
    }
    if (!HasDisposalMode(app)) return;
    app.state.DisposalStopFlag = 0;
    form.SetCaption(按钮_处理全部, "停止处理");

    const std::vector<int> rows = WorkList(form);
    if (rows.empty()) {
        const MessageAnswer answer = form.ShowMessage(
            "您还没有选择要处理的项目，请您先在左边选择要处理的项！\r\n\r\n是否自动全部选择并处理"
            "？",
            "  重要提示...", MessageKind::YesNoInfo);
        if (answer != MessageAnswer::Yes) return;
        app.state.DisposalStopFlag = 1;
        TickAllMainRows(app);
        ProcessAll(app);
        return;
    }
    if (!ConfirmDeletion(app)) return;
    ChooseKeptCopies(app);
    for (int row : rows) QueueSurplusCopies(app, row);
}

}  // namespace murvane
