// How many threads the test process runs now, as the system lists them.
#pragma once

#include <filesystem>

namespace murvane::testing {

inline int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

}  // namespace murvane::testing
