#pragma once

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// Reads the tags of a RIFF WAVE file into `info`: the ID3v2 tag of its "id3 " (or "ID3 ")
// chunk, or when it has none, the texts of its LIST/INFO chunk: INAM, IART, IPRD, ICRD, IGNR,
// ICMT and ITRK, 8-bit texts read in the legacy code page of `legacyText` unless they are UTF-8.
// Returns false, leaving `info` alone, when the file does not start as a WAVE file.
bool ReadWavTags(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText);

}  // namespace murvane
