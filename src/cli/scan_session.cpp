/*
 * Records each report of the disposal worker under a lock before passing it on to the window's own
 * handling, lets the command thread wait until the worker releases the queue while watching
 * whether reports still arrive, and hands out copies of the reports. FreshSession keeps exactly
 * one heap session alive at a time.
 */
#include "cli/scan_session.h"

namespace murvane {

ReportingBindings::ReportingBindings(AppState& state, HeadlessForm& form, FileOperations& files)
    : EventBindings(state, form, files, DisposalPacing{{}, {}, {}}), form_(form) {}

ReportingBindings::~ReportingBindings() {
    // Runs in the destructor body, before mutex_ and reports_ are destroyed, so a report arriving
    // meanwhile still finds them.
    form_.Close();
}

void ReportingBindings::Disposed(const DisposalReport& report) {
    {
        std::lock_guard lock(mutex_);
        reports_.push_back(report);
    }
    // Notified after the lock is released, so the woken waiter does not block on the mutex.
    reported_.notify_all();
    EventBindings::Disposed(report);
}

// The worker releases the queue just after its last report, which wakes no one: the wait looks
// again now and then.
bool ReportingBindings::WaitUntilIdle(const std::atomic<int>& busy,
                                      std::chrono::milliseconds stall) {
    constexpr std::chrono::milliseconds kLookAgain{20};
    std::unique_lock lock(mutex_);
    // Stall time counts from the last new report: with 3 reports seen and none added for longer
    // than `stall`, the wait returns false.
    std::size_t seen = reports_.size();
    auto lastProgress = std::chrono::steady_clock::now();
    while (busy != 0) {
        reported_.wait_for(lock, kLookAgain);
        const auto now = std::chrono::steady_clock::now();
        if (reports_.size() != seen) {
            seen = reports_.size();
            lastProgress = now;
        } else if (now - lastProgress > stall) {
            return false;
        }
    }
    return true;
}

std::vector<DisposalReport> ReportingBindings::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

ScanSession& FreshSession() {
    static ScanSession* last = nullptr;
    // Any reference to the previous session dangles from here; the first call deletes nullptr,
    // which does nothing.
    delete last;
    last = new ScanSession;
    return *last;
}

}  // namespace murvane
