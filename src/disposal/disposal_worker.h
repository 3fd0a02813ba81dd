// The background worker that deletes or moves the queued paths one by one, as the disposal
// options say at that moment, and counts successes and failures in the status bar.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "disposal/disposal_report.h"
#include "disposal/disposal_result.h"
#include "disposal/disposal_shared.h"
#include "platform/disposal_journal.h"
#include "platform/file_operations.h"
#include "ui/form.h"

namespace murvane {

// The worker paces itself so that a user can watch and stop it.
struct DisposalPacing {
    std::chrono::milliseconds beforeStart{500};
    std::chrono::milliseconds afterFile{100};
    std::chrono::milliseconds atEnd{500};
};

class DisposalWorker {
  public:
    DisposalWorker(DisposalShared shared, Form& form, FileOperations& files, DisposalPacing pacing);
    ~DisposalWorker();
    DisposalWorker(const DisposalWorker&) = delete;
    DisposalWorker& operator=(const DisposalWorker&) = delete;

    // Where the outcome of every path goes; set before the first request, or never.
    void SetReports(DisposalReports* reports) { reports_ = reports; }
    // Where every disposal is recorded; set before the first request, or never.
    void SetJournal(DisposalJournal* journal) { journal_ = journal; }

    // Called on the UI thread by a request whose append found no worker running (DisposalBusy
    // is already 1): clears the stop flag, pauses, and starts the worker thread.
    void StartDisposalWorker();
    // Asks a running worker to stop after its current file and waits for it; no later request
    // starts another one.
    void Shutdown();

  private:
    void Run();
    void Dispose(const DisposalRequest& request);
    Refusal StillAsScanned(const DisposalRequest& request) const;
    bool KeptCopyStands(const DisposalRequest& request) const;
    Refusal DeletionRefusal(const DisposalRequest& request) const;
    DisposalResult Delete(const DisposalRequest& request, DisposalAction action) const;
    DisposalResult Move(const DisposalRequest& request) const;
    void Conclude(const DisposalRequest& request, DisposalAction action,
                  const DisposalResult& result);
    void Record(const DisposalRequest& request, DisposalAction action,
                const DisposalResult& result);
    bool ShuttingDown() const;
    // Sleeps, unless the program is shutting down.
    void Pause(std::chrono::milliseconds duration);

    DisposalShared shared_;
    Form& form_;
    FileOperations& files_;
    DisposalPacing pacing_;
    DisposalReports* reports_ = nullptr;
    DisposalJournal* journal_ = nullptr;
    Text run_;  // the id of the run in hand, for its journal records
    std::thread thread_;
    mutable std::mutex pauseMutex_;
    std::condition_variable pauseEnded_;
    bool shuttingDown_ = false;  // guarded by pauseMutex_
};

}  // namespace murvane
