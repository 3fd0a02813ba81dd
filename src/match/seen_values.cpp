/*
 * Keeps one byte per text number, with a bit per criterion, and counts each criterion's first
 * meetings.
 */
#include "match/seen_values.h"

namespace murvane {

bool SeenValues::Add(Criterion criterion, TextPool::Id text) {
    if (text >= seenBy_.size()) seenBy_.resize(std::size_t{text} + 1, 0);
    // Md5 is the fifth criterion, so its bit is 1 << 4 = 16; all five criteria fit in one byte.
    const auto bit = static_cast<std::uint8_t>(1U << static_cast<unsigned>(criterion));
    if ((seenBy_[text] & bit) != 0) return false;
    seenBy_[text] |= bit;
    ++counts_[static_cast<std::size_t>(criterion)];
    return true;
}

void SeenValues::Clear() {
    seenBy_.clear();
    seenBy_.shrink_to_fit();
    counts_ = {};
}

}  // namespace murvane
