// The program behind one scan of the command line: the state, the headless form and the
// bindings of the window's reactions, with a disposal worker that does not pace itself (nobody
// watches it) and whose reports are kept for the output.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "app/event_bindings.h"
#include "disposal/disposal_report.h"
#include "platform/file_operations.h"
#include "state/app_state.h"
#include "ui/headless/headless_form.h"

namespace murvane {

// The window's bindings, keeping a copy of every report of the worker as it comes.
class ReportingBindings : public EventBindings {
  public:
    ReportingBindings(AppState& state, HeadlessForm& form, FileOperations& files);
    // The worker is stopped while the reports can still be taken.
    ~ReportingBindings() override;
    ReportingBindings(const ReportingBindings&) = delete;
    ReportingBindings& operator=(const ReportingBindings&) = delete;

    void Disposed(const DisposalReport& report) override;

    // Waits until the worker has released the queue; false when it went `stall` without
    // reporting a file, and still runs.
    bool WaitUntilIdle(const std::atomic<int>& busy, std::chrono::milliseconds stall);
    std::vector<DisposalReport> Reports() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable reported_;
    std::vector<DisposalReport> reports_;  // guarded by mutex_
    HeadlessForm& form_;
};

struct ScanSession {
    AppState state;
    HeadlessForm form;
    PosixFileOperations files;
    ReportingBindings bindings{state, form, files};
};

// A session of its own for each scan. The process ends once the results are written, and the
// system takes its memory back at once: handing a large scan's records back to the allocator one
// by one would cost a quarter of a warm scan. So the last session is kept (reachable, not
// leaked) and freed only when another one starts in the same process.
ScanSession& FreshSession();

}  // namespace murvane
