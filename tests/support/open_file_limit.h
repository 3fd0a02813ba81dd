// The process's soft limit of open files, lowered for a test's scope and put back after it.
#pragma once

#include <sys/resource.h>

namespace murvane::testing {

class SoftOpenFileLimit {
  public:
    explicit SoftOpenFileLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~SoftOpenFileLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    SoftOpenFileLimit(const SoftOpenFileLimit&) = delete;
    SoftOpenFileLimit& operator=(const SoftOpenFileLimit&) = delete;

  private:
    rlimit saved_{};
};

}  // namespace murvane::testing
