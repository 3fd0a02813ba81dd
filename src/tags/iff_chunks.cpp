#include "tags/iff_chunks.h"

#include <algorithm>
#include <span>
#include <vector>

#include "tags/id3v2_reader.h"
#include "tags/tag_numbers.h"

namespace murvane {

bool ReadChunkHeader(ByteSource& source, long long end, ChunkSizeOrder order, Chunk& chunk) {
    // A list that claims more than the file holds still ends with the file: walked to its
    // claimed end, it would take one step for every eight bytes of it.
    const long long at = source.Position();
    if (std::min(end, source.Size()) - at < 8) return false;
    chunk.id = {};
    source.ReadInto(std::span(reinterpret_cast<unsigned char*>(chunk.id.data()), 4));
    const std::uint64_t size = order == ChunkSizeOrder::LittleEndian ? ReadLittleEndian(source, 4)
                                                                     : ReadBigEndian(source, 4);
    // Counted from where the header began, not from where its read ended: at the end of a file
    // cut short the reads give nothing and the position stays, and the walk has to move on.
    chunk.start = at + 8;
    chunk.end = chunk.start + OffsetOf(size);
    chunk.next = chunk.end + (size % 2);
    return true;
}

Text ReadChunkText(ByteSource& source, const Chunk& chunk, LegacyTextConverter& legacyText) {
    source.Seek(chunk.start, ByteSource::Origin::Start);
    std::array<unsigned char, 512> small;
    std::vector<unsigned char> large;
    const auto bytes = source.Read(chunk.end - chunk.start, small, large);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return legacyText.ToUtf8(text.substr(0, text.find('\0')));
}

bool ReadId3v2Chunk(ByteSource& source, const Chunk& chunk, TrackInfo& info,
                    LegacyTextConverter& legacyText) {
    source.LimitReadsTo(chunk.end);
    const bool read = ReadId3v2Tag(source, info, legacyText, chunk.start);
    source.LiftReadLimit();
    return read;
}

}  // namespace murvane
