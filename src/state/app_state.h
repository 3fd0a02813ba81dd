// The program's state, created once at start-up and released at its end. The values the
// disposal worker shares with the UI thread are atomic.
#pragma once

#include <atomic>
#include <unordered_map>
#include <vector>

#include "disposal/disposal_outcome.h"
#include "disposal/disposal_queue.h"
#include "disposal/disposal_target.h"
#include "match/match_options.h"
#include "match/match_state.h"
#include "platform/tag_code_page.h"
#include "text/text.h"

namespace murvane {

class AppState {
  public:
    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    int ScanStopFlag = 0;
    MatchOptions matchOptions;
    MatchState match;
    std::atomic<int> DisposedCount{0};
    std::vector<Text> Id3v1GenreNames;
    std::vector<Text> WmaAttributeNames;
    Text TagCodePage = kHomeCodePage;  // chosen at start-up; each reading thread opens its own
    std::atomic<int> DeleteMode{0};
    std::atomic<int> MoveMode{0};
    // 选择框_保留最好: keep the copy of best sound rather than the one found first.
    int KeepBest = 1;
    // 选择框_彻底删除: delete without the trash; the worker reads it.
    std::atomic<int> DeleteForGood{0};
    int MainCheckToggle = 0;
    int DetailCheckToggle = 0;
    DisposalQueue disposalQueue;
    DisposalTarget moveTarget;
    std::atomic<int> DisposalStopFlag{0};
    std::atomic<int> DisposalBusy{0};
    // Counts the scans started; the detail list remembers the scan it was filled from.
    std::atomic<int> ScanNumber{0};
    int detailListScan = 0;
    // By path, since the current scan started; UI thread only.
    std::unordered_map<Text, DisposalOutcome> disposalOutcomes;
};

}  // namespace murvane
