#pragma once

#include <vector>

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// The names of the ID3v1 genre numbers 0 to 147 (the original list and its Winamp extension).
std::vector<Text> MakeId3v1GenreNames();

// Reads the 128-byte ID3v1 block at the end of `source` (all of it when it is shorter) into
// `info`, wherever the position stood, its texts read in the legacy code page of `legacyText`.
// Returns true when the block starts with "TAG"; otherwise returns false and leaves `info` alone.
bool ReadId3v1Tag(ByteSource& source, TrackInfo& info, const std::vector<Text>& genreNames,
                  LegacyTextConverter& legacyText);

}  // namespace murvane
