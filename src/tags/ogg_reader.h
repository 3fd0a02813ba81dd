#pragma once

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// Reads the comment header of the first logical stream of an Ogg file into `info`: Vorbis
// ("\x03vorbis"), Opus ("OpusTags") or FLAC in Ogg (a VORBIS_COMMENT metadata block), whose
// fields are those of ReadVorbisComment. The header is the stream's second packet, and it may
// run over many pages; pages of other streams between them are passed over. Pictures
// (METADATA_BLOCK_PICTURE) are not read. Returns false, leaving `info` alone, when the file does
// not start with an Ogg page of one of those codecs.
bool ReadOggTags(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText);

}  // namespace murvane
