#pragma once

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// Reads a Vorbis comment from the position of `source` on, as far as the source lets it read:
// the vendor string, the comment count and the KEY=value comments, every length a 32-bit
// little-endian number. Keys are matched case-insensitively: TITLE, ARTIST, ALBUM, DATE,
// TRACKNUMBER, GENRE, COMMENT or DESCRIPTION, COMPOSER; of a field given more than once the
// first value is kept. Values are UTF-8, and those that are not are read in the legacy code page
// of `legacyText` (old taggers wrote GBK there).
void ReadVorbisComment(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText);

}  // namespace murvane
