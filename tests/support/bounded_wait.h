// Every wait of a test ends: a fault that would keep it waiting fails the test instead of
// hanging the run until CI's own limit.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace murvane::testing {

// Longer than any wait of a passing test, even under a sanitizer on a loaded machine.
inline constexpr std::chrono::seconds kLongestWait{30};

// Looks at `done` every millisecond until it holds; false when it still does not after `limit`.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = kLongestWait) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The same for a condition that `changed` announces, with `lock` held.
template <class Lock, class Done>
bool WaitUntil(std::condition_variable& changed, Lock& lock, Done done) {
    return changed.wait_for(lock, kLongestWait, done);
}

// For the waits in fixtures, which cannot return a test's failure: the test fails here and goes
// on, and its own checks then say what was left undone.
template <class Done>
void ExpectEventually(Done done, const char* what) {
    EXPECT_TRUE(WaitUntil(done)) << "gave up waiting: " << what;
}

}  // namespace murvane::testing
