// How many threads the test process runs now, as the system lists them.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

namespace murvane::testing {

inline int ThreadCount() {
    // ThreadSanitizer starts a thread of its own when the process starts its first one: start
    // and end one first, so that counts taken before and after a test's threads compare.
    static const bool settled = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)settled;
    int count = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// The count once threads that were joined have left the list. The kernel wakes a joining
// thread as the joined one exits, a moment before it takes that one off the list; a thread
// that was not joined and goes on running stays on it. Counts again for up to 200 ms while
// the count is above `expected`.
inline int ThreadCountAfterJoins(int expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    int count = ThreadCount();
    while (count > expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}

}  // namespace murvane::testing
