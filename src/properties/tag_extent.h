// Where the tags around the audio of a file lie, so that they count neither in its bitrate nor
// in a duration worked out from its size.
#pragma once

#include "platform/byte_source.h"

namespace murvane {

// The offset just past the ID3v2 tags at the start of the file (several may follow each other),
// or 0 when there is none.
long long Id3v2TagsEnd(ByteSource& source);

// The offset where the tags at the end of the file begin: an ID3v1 tag (the last 128 bytes,
// starting "TAG") and, before it or at the very end, an APE tag. The file's size when there is
// neither.
long long TrailingTagsStart(ByteSource& source);

}  // namespace murvane
