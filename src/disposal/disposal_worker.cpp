#include "disposal/disposal_worker.h"

#include <charconv>
#include <unordered_set>

#include "disposal/disposal_reason.h"
#include "disposal/move_target.h"
#include "platform/file_system_type.h"
#include "platform/path.h"
#include "platform/trash.h"
#include "ui/panes.h"

namespace murvane {
namespace {

int PaneNumber(const Text& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

DisposalWorker::DisposalWorker(DisposalShared shared, Form& form, FileOperations& files,
                               DisposalPacing pacing)
    : shared_(shared), form_(form), files_(files), pacing_(pacing) {}

DisposalWorker::~DisposalWorker() {
    Shutdown();
}

void DisposalWorker::StartDisposalWorker() {
    {
        std::lock_guard lock(pauseMutex_);
        if (shuttingDown_) return;
    }
    shared_.DisposalStopFlag = 0;
    std::this_thread::sleep_for(pacing_.beforeStart);
    // A worker that finished has already released DisposalBusy; wait for its thread to end.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this] { Run(); });
}

void DisposalWorker::Shutdown() {
    // The stop comes first: once the pauses are cut short, a worker that had not yet seen it
    // would race through the queue.
    shared_.DisposalStopFlag = 1;
    {
        std::lock_guard lock(pauseMutex_);
        shuttingDown_ = true;
    }
    pauseEnded_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DisposalWorker::Run() {
    for (;;) {
        // A path asked for twice in one run (a double press) is dealt with once.
        std::unordered_set<Text> dealtWith;
        run_ = NewRunId();
        std::size_t left = 0;
        while (const auto request = shared_.queue.Head()) {
            if (dealtWith.insert(request->path).second) {
                Dispose(*request);
                form_.SetPane(kDisposedPane, NumberText(shared_.DisposedCount));
                Pause(pacing_.afterFile);
            }
            shared_.queue.RemoveHead();
            if (shared_.DisposalStopFlag != 0) {
                left = shared_.queue.Clear();
                break;
            }
        }
        form_.SetPane(kTaskPane, left == 0
                                     ? Text(" 恭喜，全部处理完成！")
                                     : " 已停止，还有 " + NumberText(static_cast<long long>(left)) +
                                           " 个未处理");
        Pause(pacing_.atEnd);
        // Paths queued during the pause, by requests that saw this run still busy, are taken up
        // as the new run they asked for, unless a stop came meanwhile: the stop holds for them.
        if (shared_.DisposalStopFlag != 0) shared_.queue.Clear();
        if (shared_.queue.ReleaseIfEmpty(shared_.DisposalBusy)) return;
    }
}

void DisposalWorker::Dispose(const DisposalRequest& request) {
    form_.SetPane(kTaskPane, " 正在处理：" + request.path);
    if (shared_.DeleteMode == 1) {
        const DisposalAction action =
            shared_.DeleteForGood == 1 ? DisposalAction::Delete : DisposalAction::Trash;
        Conclude(request, action, Delete(request, action));
    }
    if (shared_.MoveMode == 1) Conclude(request, DisposalAction::Move, Move(request));
}

// A file that changed since the scan is not the one the user chose: it is left alone. So is a
// path from the lists of an earlier scan, whose files this scan's rules know nothing of.
Refusal DisposalWorker::StillAsScanned(const DisposalRequest& request) const {
    if (request.scan != shared_.ScanNumber || !request.scanned) return Refusal::EarlierScan;
    const std::optional<FileStamp> now = files_.Stamp(request.path);
    if (!now) return Refusal::FileGone;
    return *now == *request.scanned ? Refusal::None : Refusal::FileChanged;
}

// Checked just before the deletion, as another program may have deleted or rewritten the copy
// that was to stay at any time since the scan: without it, the copy deleted here is the last.
bool DisposalWorker::KeptCopyStands(const DisposalRequest& request) const {
    const std::optional<FileStamp> kept = files_.Stamp(request.kept->path);
    return kept && *kept == request.kept->stamp && kept->id != request.scanned->id;
}

// An overlay mount shows its lower folder's files as its own: the copy and the kept copy may be
// one file, whatever their identities say.
Refusal DisposalWorker::DeletionRefusal(const DisposalRequest& request) const {
    if (const Refusal refusal = StillAsScanned(request); refusal != Refusal::None) return refusal;
    if (!request.kept) return Refusal::OnlyCopy;
    if (IsOnOverlay(request.path) || IsOnOverlay(request.kept->path)) return Refusal::OnOverlay;
    if (IsSymbolicLink(request.kept->path) || !KeptCopyStands(request)) {
        return Refusal::KeptCopyChanged;
    }
    return Refusal::None;
}

// A symbolic link goes as a link: the file it leads to stays where it is, and the row says so.
DisposalResult DisposalWorker::Delete(const DisposalRequest& request, DisposalAction action) const {
    if (const Refusal refusal = DeletionRefusal(request); refusal != Refusal::None) {
        return DisposalResult::Refused(refusal);
    }
    DisposalResult result;
    result.linkOnly = IsSymbolicLink(request.path);
    result.file = action == DisposalAction::Trash ? files_.Trash(request.path, result.destination)
                                                  : files_.Delete(request.path);
    // Never a deletion for good in its stead: the user asked for a way back.
    if (action == DisposalAction::Trash && NoTrashCanTake(result.file)) {
        result.refusal = Refusal::NoTrash;
    }
    return result;
}

// A move loses nothing, so it needs no other copy; it needs a finished target.
DisposalResult DisposalWorker::Move(const DisposalRequest& request) const {
    shared_.target.WaitWhileChoosing(
        [this] { return shared_.DisposalStopFlag != 0 || ShuttingDown(); });
    const std::optional<Text> directory = MoveDirectoryOf(shared_.target.Get());
    if (!directory) return DisposalResult::Refused(Refusal::NoTarget);
    if (const Refusal refusal = StillAsScanned(request); refusal != Refusal::None) {
        return DisposalResult::Refused(refusal);
    }
    if (IsSymbolicLink(request.path)) return DisposalResult::Refused(Refusal::LinkNotMoved);
    DisposalResult result;
    result.destination = *directory + FileNameOf(request.path);
    result.file = MoveFile(files_, request.path, result.destination);
    // The source was written to while it was copied: the copy went again, the source stays.
    if (result.file.IsSourceChanged()) return DisposalResult::Refused(Refusal::FileChanged);
    return result;
}

void DisposalWorker::Conclude(const DisposalRequest& request, DisposalAction action,
                              const DisposalResult& result) {
    if (result.Ok()) {
        ++shared_.DisposedCount;
        form_.SetPane(kTaskPane, " " + DoneWords(action, result) + "：" + request.path);
    } else {
        form_.SetPane(kFailuresPane, NumberText(PaneNumber(form_.Pane(kFailuresPane)) + 1));
    }
    Record(request, action, result);
    if (reports_ != nullptr) reports_->Disposed({request.path, action, result});
}

// One line per file, written before the next file is touched: a crash loses no record of what
// was done. A journal that cannot be written stops nothing; the rows still say what happened.
void DisposalWorker::Record(const DisposalRequest& request, DisposalAction action,
                            const DisposalResult& result) {
    if (journal_ == nullptr) return;
    const JournalAction journalAction = action == DisposalAction::Trash    ? JournalAction::Trash
                                        : action == DisposalAction::Delete ? JournalAction::Delete
                                                                           : JournalAction::Move;
    std::optional<Text> destination;
    if (result.Ok() && !result.destination.empty()) destination = result.destination;
    JournalRecord record = DisposalRecord(run_, journalAction, request.path, destination,
                                          request.scanned.value_or(FileStamp{}), result.file);
    record.done = result.Ok();
    if (!result.Ok()) record.reason = DisposalReason(result);
    journal_->Append(std::move(record));
}

bool DisposalWorker::ShuttingDown() const {
    std::lock_guard lock(pauseMutex_);
    return shuttingDown_;
}

void DisposalWorker::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(pauseMutex_);
    pauseEnded_.wait_for(lock, duration, [this] { return shuttingDown_; });
}

}  // namespace murvane
