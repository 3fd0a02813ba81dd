#pragma once

#include <vector>

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

// The Extended Content Description attribute names that fill a record, in slot order:
// WM/AlbumTitle, WM/EncodedBy, WM/Genre, WM/Lyrics, WM/Track, WM/Year, WM/AuthorURL,
// WM/Composer, WM/Publisher, WM/TrackNumber, WM/Picture.
std::vector<Text> MakeWmaAttributeNames();

// Reads the ASF Header Object at the start of `source` into `info`: the Content Description,
// Extended Content Description, Codec List and File Properties Objects. Returns false, leaving
// `info` alone, when the bytes do not start with the ASF header identifier (a source that is not
// open holds no bytes).
bool ReadWmaHeader(ByteSource& source, TrackInfo& info, const std::vector<Text>& attributeNames);

// Whole seconds as minutes ":" seconds, each with at least two digits: 65 gives "01:05" and
// 6000 gives "100:00". A negative count, which only a damaged header gives, reads "00:00".
Text FormatDuration(long long seconds);

}  // namespace murvane
