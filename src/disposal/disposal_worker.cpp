#include "disposal/disposal_worker.h"

#include <charconv>

#include "platform/path.h"
#include "disposal/move_target.h"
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
        while (const auto request = shared_.queue.Head()) {
            Dispose(*request);
            shared_.queue.RemoveHead();
            form_.SetPane(kDisposedPane, NumberText(shared_.DisposedCount));
            Pause(pacing_.afterFile);
            if (shared_.DisposalStopFlag != 0) {
                shared_.queue.Clear();
                break;
            }
        }
        form_.SetPane(kTaskPane, " 恭喜，全部处理完成！");
        Pause(pacing_.atEnd);
        // Paths queued during the pause, by requests that saw this run still busy, are taken up
        // as the new run they asked for, unless a stop came meanwhile: the stop holds for them.
        if (shared_.DisposalStopFlag != 0) shared_.queue.Clear();
        if (shared_.queue.ReleaseIfEmpty(shared_.DisposalBusy)) return;
    }
}

void DisposalWorker::Dispose(const DisposalRequest& request) {
    form_.SetPane(kTaskPane, " 正在处理：" + request.path);
    if (shared_.DeleteMode == 1) Conclude(request.path, DisposalAction::Delete, Delete(request));
    if (shared_.MoveMode == 1) Conclude(request.path, DisposalAction::Move, Move(request));
}

// A file that changed since the scan is not the one the user chose: it is left alone.
bool DisposalWorker::StillAsScanned(const DisposalRequest& request) const {
    return !request.scanned || StampOf(request.path) == request.scanned;
}

DisposalResult DisposalWorker::Delete(const DisposalRequest& request) const {
    if (!request.hasTwin) return {Refusal::OnlyCopy, {}};
    if (!StillAsScanned(request)) return {Refusal::FileChanged, {}};
    return {Refusal::None, files_.Delete(request.path)};
}

// A move loses nothing, so it needs no twin; it needs a finished target.
DisposalResult DisposalWorker::Move(const DisposalRequest& request) const {
    const std::optional<Text> directory = MoveDirectoryOf(shared_.target.Get());
    if (!directory) return {Refusal::NoTarget, {}};
    if (!StillAsScanned(request)) return {Refusal::FileChanged, {}};
    return {Refusal::None, MoveFile(files_, request.path, *directory + FileNameOf(request.path))};
}

void DisposalWorker::Conclude(const Text& path, DisposalAction action,
                              const DisposalResult& result) {
    if (result.Ok()) {
        ++shared_.DisposedCount;
    } else {
        form_.SetPane(kFailuresPane, NumberText(PaneNumber(form_.Pane(kFailuresPane)) + 1));
    }
    if (reports_ != nullptr) reports_->Disposed({path, action, result});
}

void DisposalWorker::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(pauseMutex_);
    pauseEnded_.wait_for(lock, duration, [this] { return shuttingDown_; });
}

}  // namespace murvane
