// The chunks of the two interchange-file layouts that hold sound: RIFF (WAV, little-endian
// sizes) and IFF (AIFF, big-endian sizes). Both pad a chunk of odd size with one byte.
#pragma once

#include <array>
#include <string_view>

#include "platform/byte_source.h"
#include "tags/track_info.h"

namespace murvane {

enum class ChunkSizeOrder { LittleEndian, BigEndian };

struct Chunk {
    std::array<char, 4> id{};
    long long start = 0;  // the first byte of the content
    long long end = 0;    // the end of the content as declared, without the pad byte
    long long next = 0;   // where the next chunk starts

    bool Is(std::string_view other) const {
        return std::string_view(id.data(), id.size()) == other;
    }
};

// Reads the header of the chunk at the position. False when fewer than eight bytes are left
// before `end` or the end of the file; a chunk that declares more than is left is still given, so
// that it is read as far as the file holds it.
bool ReadChunkHeader(ByteSource& source, long long end, ChunkSizeOrder order, Chunk& chunk);

// The chunk's text up to its first zero byte, read in the legacy code page of `legacyText`
// unless it is UTF-8.
Text ReadChunkText(ByteSource& source, const Chunk& chunk, LegacyTextConverter& legacyText);

// Reads the ID3v2 tag that fills the chunk, inside the chunk's bounds.
bool ReadId3v2Chunk(ByteSource& source, const Chunk& chunk, TrackInfo& info,
                    LegacyTextConverter& legacyText);

}  // namespace murvane
