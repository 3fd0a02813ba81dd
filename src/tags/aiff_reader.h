#pragma once

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// Reads the tags of an AIFF or AIFF-C file into `info`: the ID3v2 tag of its "ID3 " (or "id3 ")
// chunk, or when it has none, its NAME, AUTH, "(c) " and first ANNO chunks (title, artist,
// rights, comment), 8-bit texts read in the legacy code page of `legacyText` unless they are
// UTF-8. Returns false, leaving `info` alone, when the file does not start as an AIFF file.
bool ReadAiffTags(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText);

}  // namespace murvane
