#include "review/disposal_worker.h"

#include <charconv>

#include "platform/path.h"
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
        while (const auto path = shared_.queue.Head()) {
            Dispose(*path);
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
        if (shared_.queue.ReleaseIfEmpty(shared_.DisposalBusy)) return;
        // Paths were queued while this run was finishing, by requests that saw it still busy:
        // take them up as the new run they asked for.
        std::lock_guard lock(pauseMutex_);
        if (shuttingDown_) {
            shared_.queue.Clear();
        } else {
            shared_.DisposalStopFlag = 0;
        }
    }
}

void DisposalWorker::Dispose(const Text& path) {
    form_.SetPane(kTaskPane, " 正在处理：" + path);
    if (shared_.DeleteMode == 1) Count(files_.Delete(path));
    if (shared_.MoveMode == 1) {
        Count(MoveFile(files_, path, form_.GetText(Control::编辑框2) + FileNameOf(path)));
    }
}

void DisposalWorker::Count(const FileResult& result) {
    if (result.Ok()) {
        ++shared_.DisposedCount;
    } else {
        form_.SetPane(kFailuresPane, NumberText(PaneNumber(form_.Pane(kFailuresPane)) + 1));
    }
}

void DisposalWorker::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(pauseMutex_);
    pauseEnded_.wait_for(lock, duration, [this] { return shuttingDown_; });
}

}  // namespace murvane
