#pragma once

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// Reads the metadata blocks of a FLAC stream into `info`: the "fLaC" marker at the start of
// `source` or right after an ID3v2 tag there, then the VORBIS_COMMENT block (see
// ReadVorbisComment) and the PICTURE blocks, of which the front cover is kept, else the first.
// Each block is read only inside the size it declares. Returns false, leaving `info` alone, when
// there is no marker.
bool ReadFlacTags(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText);

}  // namespace murvane
