// What the disposal worker shares with the UI thread: the options it reads afresh for every file,
// its counter, its flags and the queue. The worker sees nothing else of the program's state.
#pragma once

#include <atomic>

#include "state/disposal_queue.h"

namespace murvane {

struct DisposalShared {
    std::atomic<int>& DeleteMode;
    std::atomic<int>& MoveMode;
    std::atomic<int>& DisposedCount;
    std::atomic<int>& DisposalStopFlag;
    std::atomic<int>& DisposalBusy;
    DisposalQueue& queue;
};

}  // namespace murvane
