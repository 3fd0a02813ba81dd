// Both name tables built and kept together, for a caller without a program state to borrow
// them from.
#pragma once

#include <vector>

#include "platform/tag_code_page.h"
#include "tags/asf_reader.h"
#include "tags/id3v1_reader.h"
#include "tags/track_info.h"

namespace murvane {

struct OwnedTagTables {
    explicit OwnedTagTables(const Text& legacyCodePage = kHomeCodePage)
        : legacyText(legacyCodePage) {}

    std::vector<Text> id3v1GenreNames = MakeId3v1GenreNames();
    std::vector<Text> wmaAttributeNames = MakeWmaAttributeNames();
    LegacyTextConverter legacyText;

    TagTables View() { return {id3v1GenreNames, wmaAttributeNames, legacyText}; }
};

}  // namespace murvane
