// The chunks of RIFF (WAV, little-endian sizes) and IFF (AIFF, big-endian sizes) files: a
// four-character identifier, a size, the body, and a pad byte after a body of odd size.
#pragma once

#include <array>
#include <functional>

#include "platform/byte_source.h"

namespace murvane {

struct IffChunk {
    std::array<unsigned char, 4> id{};
    long long bodyStart = 0;
    long long size = 0;  // as declared, cut at the end of the walk: a file may end early
};

enum class SizeOrder { LittleEndian, BigEndian };

// Calls `visit` for each chunk in [start, end), at most a few thousand, until it returns false.
void WalkChunks(ByteSource& source, long long start, long long end, SizeOrder order,
                const std::function<bool(const IffChunk&)>& visit);

}  // namespace murvane
