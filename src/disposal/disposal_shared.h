// What the disposal worker shares with the UI thread: the options it reads afresh for every file,
// its counter, its flags, the queue and the
// confirmed move target. The worker sees nothing else of the program's state.
#pragma once

#include <atomic>

#include "disposal/disposal_queue.h"
#include "disposal/disposal_target.h"

namespace murvane {

struct DisposalShared {
    std::atomic<int>& DeleteMode;
    std::atomic<int>& DeleteForGood;  // 删除 removes for good instead of sending to the trash
    std::atomic<int>& MoveMode;
    std::atomic<int>& DisposedCount;
    std::atomic<int>& DisposalStopFlag;
    std::atomic<int>& DisposalBusy;
    std::atomic<int>& ScanNumber;  // the scan now on screen; requests of earlier ones are refused
    DisposalQueue& queue;
    DisposalTarget& target;
};

}  // namespace murvane
