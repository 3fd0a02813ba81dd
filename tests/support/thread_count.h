// How many threads the test process runs now, as the system lists them.
#pragma once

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

}  // namespace murvane::testing
