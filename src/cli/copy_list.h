// The "copies" of a scan's document: every file of every combined key that two files or more
// share, with its sound and whether it is the copy that stays.
#pragma once

#include "cli/json_writer.h"
#include "match/match_state.h"

namespace murvane {

// Writes ` "copies": [...],` and its newline: one object a file, the files of a key together,
// keys in the order the scan met them, files in the order it met them. Reads the audio
// properties of those files. The kept copies must have been chosen.
void WriteCopies(JsonWriter& json, MatchState& match);

}  // namespace murvane
