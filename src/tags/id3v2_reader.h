#pragma once

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// Reads the ID3v2 tag at the start of `source` (or at `start`, where a container holds it in a
// chunk of its own) into `info`, frame by frame, wherever the position stood; thirteen frame
// kinds are taken, all others skipped. Returns true when the bytes there begin with "ID3",
// whatever the frames held, and false (leaving `info` alone) when they do not. Texts in encoding
// 0 are read in the legacy code page of `legacyText`.
bool ReadId3v2Tag(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText,
                  long long start = 0);

}  // namespace murvane
