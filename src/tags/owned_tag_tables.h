// Both name tables built and kept together, for a caller without a program state to borrow
// them from.
#pragma once

#include <vector>

#include "tags/asf_reader.h"
#include "tags/id3v1_reader.h"
#include "tags/track_info.h"

namespace murvane {

struct OwnedTagTables {
    std::vector<Text> id3v1GenreNames = MakeId3v1GenreNames();
    std::vector<Text> wmaAttributeNames = MakeWmaAttributeNames();

    TagTables View() const { return {id3v1GenreNames, wmaAttributeNames}; }
};

}  // namespace murvane
