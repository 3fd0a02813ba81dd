// What the matcher shows while it works: its progress and counters, and one main-list row per
// duplicated title. The window is one such view; the matcher knows nothing else of it.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace murvane {

class MatchView {
  public:
    virtual ~MatchView() = default;
    virtual void ShowProgress(const Text& progressText, std::int32_t filesSeen) = 0;
    virtual void ShowDuplicateCount(std::int32_t duplicates) = 0;
    // Appends the row of a newly listed title, counting one file; returns its index.
    virtual int AppendTitleRow(const Text& title, const Text& artist) = 0;
    virtual void ShowGroupSize(int row, long long files) = 0;
};

}  // namespace murvane
