// The move target as the user last finished choosing it: picked in the folder picker, or typed
// and confirmed by Enter or by leaving the box. The worker reads it while the user may be typing
// the next one, so a half-typed path is never a target.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "text/text.h"

namespace murvane {

class DisposalTarget {
  public:
    Text Get() const {
        std::lock_guard lock(mutex_);
        return confirmed_;
    }
    void Set(const Text& target) {
        std::lock_guard lock(mutex_);
        confirmed_ = target;
    }

    // While the user chooses a target in the folder picker, a move waits for the choice instead
    // of failing every file for want of a target.
    void BeginChoosing() {
        std::lock_guard lock(mutex_);
        choosing_ = true;
    }
    void EndChoosing() {
        {
            std::lock_guard lock(mutex_);
            choosing_ = false;
        }
        chosen_.notify_all();
    }
    // Waits while a choice is under way, looking at `stop` now and then: a stop or the window's
    // end cuts the wait short.
    template <class Stop>
    void WaitWhileChoosing(Stop stop) const {
        std::unique_lock lock(mutex_);
        ++waiting_;
        while (choosing_ && !stop()) chosen_.wait_for(lock, std::chrono::milliseconds(50));
        --waiting_;
    }
    // Whether a move waits for the choice now.
    bool AnyoneWaits() const {
        std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable chosen_;
    Text confirmed_;
    bool choosing_ = false;
    mutable int waiting_ = 0;
};

}  // namespace murvane
