#pragma once

#include <vector>

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// Reads the iTunes-style tags of an MP4 file (M4A with AAC or ALAC) into `info`: the items of
// moov/udta/meta/ilst, wherever moov lies among the top-level atoms (before or after mdat):
// ©nam, ©ART, ©alb, ©day, ©gen or gnre (an ID3v1 genre number plus one, named through
// `genreNames`), trkn (track number, "/total" when one is given), ©cmt, ©wrt and covr. Atoms
// with 64-bit sizes and atoms of size 0 (reaching to the end of their parent) are followed;
// every atom is read only inside its parent. Text items are UTF-8, read in the legacy code page
// of `legacyText` when they are not. Returns false, leaving `info` alone, when there is no moov
// atom.
bool ReadMp4Tags(ByteSource& source, TrackInfo& info, const std::vector<Text>& genreNames,
                 LegacyTextConverter& legacyText);

}  // namespace murvane
