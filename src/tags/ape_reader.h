#pragma once

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// Reads an APEv2 or APEv1 tag into `info`, as Monkey's Audio (.ape) and WavPack (.wv) files
// carry it: found by its footer at the end of `source`, or before an ID3v1 block that ends it,
// or else by an APEv2 header at the start. The items Title, Artist, Album, Year, Track, Genre,
// Comment and Composer (keys matched case-insensitively) are read when they hold text, each the
// first of its zero-separated values, in UTF-8, or in the legacy code page of `legacyText` when
// the bytes are not UTF-8; the binary item "Cover Art (Front)" gives the picture. Returns false,
// leaving `info` alone, when there is no such tag.
bool ReadApeTag(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText);

}  // namespace murvane
