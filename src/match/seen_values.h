// Which texts of the scan's pool each criterion has met. A scan asks this for every ticked
// criterion of every file: a byte per text, found by the text's number, instead of a hash set of
// its own for each criterion holding a copy of every text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/text_pool.h"

namespace murvane {

enum class Criterion : std::uint8_t { FileName, Title, Artist, Size, Md5 };

class SeenValues {
  public:
    // True when the text was new to the criterion, and is now noted; false when met before.
    bool Add(Criterion criterion, TextPool::Id text);
    // How many distinct texts the criterion has met.
    std::size_t Count(Criterion criterion) const {
        return counts_[static_cast<std::size_t>(criterion)];
    }
    void Clear();

  private:
    std::vector<std::uint8_t> seenBy_;  // by text number: a bit for each criterion
    std::array<std::size_t, 5> counts_{};
};

}  // namespace murvane
