// The move target as the user last finished choosing it: picked in the folder picker, or typed
// and confirmed by Enter or by leaving the box. The worker reads it while the user may be typing
// the next one, so a half-typed path is never a target.
#pragma once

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

  private:
    mutable std::mutex mutex_;
    Text confirmed_;
};

}  // namespace murvane
