#include "cli/scan_disposal.h"

#include <unordered_set>
#include <vector>

#include "disposal/disposal_reason.h"
#include "disposal/move_target.h"
#include "match/match_state.h"

namespace murvane {
namespace {

using enum Control;

// A file that takes longer than this to go (a move to a hung network mount) ends the wait.
constexpr std::chrono::minutes kStallLimit{5};

// Ticks the option as a user would, answering its question Yes or picking the target. The box
// may show a tick when the window opens: it is cleared first, so that the click ticks it.
void TickBox(HeadlessForm& form, Control box) {
    form.SetTick(box, 0);
    form.Click(box);
}

bool ChooseWay(ScanSession& session, const DisposalOrder& order) {
    HeadlessForm& form = session.form;
    AppState& state = session.state;
    if (order.way == DisposalWay::Move) {
        form.QueueFolder(order.target);
        TickBox(form, 选择框_自动移动);
        return state.MoveMode == 1 && MoveDirectoryOf(state.moveTarget.Get()) == order.target;
    }
    state.DeleteForGood = order.way == DisposalWay::Delete ? 1 : 0;
    form.QueueAnswer(MessageAnswer::Yes);
    TickBox(form, 选择框_自动删除);
    return state.DeleteMode == 1;
}

// 自动处理全部 with every main-list row ticked; its question about deleting is answered Yes.
void ProcessAllRows(HeadlessForm& form) {
    for (int row = 0; row < form.RowCount(超级列表框_主); ++row) {
        form.SetRowTick(超级列表框_主, row, 1);
    }
    form.QueueAnswer(MessageAnswer::Yes);
    form.Click(按钮_处理全部);
}

// What 自动处理全部 queues, taken off the queue before a worker sees it: while the queue looks
// busy, a request waits for the running worker instead of starting one. A path queued twice is
// dealt with once, as the worker does.
std::vector<DisposalRequest> QueuedRequests(ScanSession& session) {
    DisposalQueue& queue = session.state.disposalQueue;
    session.state.DisposalBusy = 1;
    ProcessAllRows(session.form);
    std::vector<DisposalRequest> requests;
    std::unordered_set<Text> taken;
    while (std::optional<DisposalRequest> head = queue.Head()) {
        if (taken.insert(head->path).second) requests.push_back(std::move(*head));
        queue.RemoveHead();
    }
    session.state.DisposalBusy = 0;
    return requests;
}

Text WhereTo(const DisposalOrder& order) {
    switch (order.way) {
        case DisposalWay::Trash:
            return "trash";
        case DisposalWay::Delete:
            return "delete";
        case DisposalWay::Move:
            return order.target;
    }
    return {};
}

const char* Verb(DisposalAction action) {
    switch (action) {
        case DisposalAction::Trash:
            return "trash";
        case DisposalAction::Delete:
            return "delete";
        case DisposalAction::Move:
            return "move";
    }
    return "";
}

void WriteOptionalText(JsonWriter& json, const std::optional<Text>& text) {
    if (text) {
        json.Text(*text);
    } else {
        json.Raw("null");
    }
}

// `{"path": P, "to": W, "kept": K` of a plan or outcome line, left open.
void WriteChoice(JsonWriter& json, const Text& path, const Text& whereTo,
                 const std::optional<Text>& kept) {
    json.Raw("{\"path\": ");
    json.Text(path);
    json.Raw(", \"to\": ");
    json.Text(whereTo);
    json.Raw(", \"kept\": ");
    WriteOptionalText(json, kept);
}

std::optional<Text> KeptPathOf(const std::optional<KeptCopy>& kept) {
    if (!kept) return std::nullopt;
    return kept->path;
}

void WritePlan(JsonWriter& json, const std::vector<DisposalRequest>& requests,
               const Text& whereTo) {
    json.Raw(",\n \"plan\": [");
    const char* separator = "\n  ";
    for (const DisposalRequest& request : requests) {
        json.Raw(separator);
        separator = ",\n  ";
        WriteChoice(json, request.path, whereTo, KeptPathOf(request.kept));
        json.Raw("}");
    }
    json.Raw("]");
}

void WriteOutcome(JsonWriter& json, const MatchState& match, const DisposalReport& report,
                  const Text& whereTo) {
    WriteChoice(json, report.path, whereTo, KeptPathOf(KeptCopyOf(match, report.path)));
    const bool done = report.result.Ok();
    json.Raw(done ? ", \"result\": \"done\", \"destination\": "
                  : ", \"result\": \"failed\", \"destination\": ");
    std::optional<Text> destination;
    if (done && !report.result.destination.empty()) destination = report.result.destination;
    WriteOptionalText(json, destination);
    json.Raw(", \"reason\": ");
    json.Text(done ? Text() : DisposalReason(report.result));
    json.Raw("}");
}

// Runs the worker on what 自动处理全部 queues and writes what became of each file.
bool CarryOut(ScanSession& session, const DisposalOrder& order, JsonWriter& json,
              std::ostream& err) {
    ProcessAllRows(session.form);
    const bool ended = session.bindings.WaitUntilIdle(session.state.DisposalBusy, kStallLimit);
    session.form.ProcessPendingEvents();
    bool whole = ended;
    if (!ended) err << "murvane-cli: the disposal stopped going on; it was left running\n";
    json.Raw(",\n \"disposals\": [");
    const char* separator = "\n  ";
    for (const DisposalReport& report : session.bindings.Reports()) {
        json.Raw(separator);
        separator = ",\n  ";
        WriteOutcome(json, session.state.match, report, WhereTo(order));
        if (report.result.Ok()) continue;
        whole = false;
        err << "murvane-cli: cannot " << Verb(report.action) << ' ' << report.path << ": "
            << DisposalReason(report.result) << '\n';
    }
    json.Raw("]");
    return whole;
}

}  // namespace

std::optional<DisposalOrder> ParseDisposalWay(const std::string& value) {
    if (value == "trash") return DisposalOrder{DisposalWay::Trash, {}, false};
    if (value == "delete") return DisposalOrder{DisposalWay::Delete, {}, false};
    constexpr std::string_view kMove = "move=";
    if (!value.starts_with(kMove)) return std::nullopt;
    const std::optional<Text> directory = MoveDirectoryOf(value.substr(kMove.size()));
    if (!directory) return std::nullopt;
    return DisposalOrder{DisposalWay::Move, *directory, false};
}

bool RunScanDisposal(ScanSession& session, const DisposalOrder& order, JsonWriter& json,
                     std::ostream& err) {
    if (!ChooseWay(session, order)) {
        err << "murvane-cli: the window's disposal options did not take the choice\n";
        return false;
    }
    if (order.carryOut) return CarryOut(session, order, json, err);
    WritePlan(json, QueuedRequests(session), WhereTo(order));
    return true;
}

}  // namespace murvane
