/*
 * Steps through RIFF or IFF chunks: it reads each eight-byte header, clips the declared size to
 * the walk's end and hands the chunk to the visitor.
 */
#include "properties/iff_chunks.h"

#include "properties/source_bytes.h"

namespace murvane {
namespace {

constexpr long long kChunkHeaderSize = 8;
constexpr int kMaxChunks = 4096;

}  // namespace

void WalkChunks(ByteSource& source, long long start, long long end, SizeOrder order,
                const std::function<bool(const IffChunk&)>& visit) {
    long long at = start;
    for (int i = 0; i < kMaxChunks && end - at >= kChunkHeaderSize; ++i) {
        std::array<unsigned char, kChunkHeaderSize> header{};
        if (!ReadAt(source, at, header)) return;
        const std::span<const unsigned char> size = std::span(header).subspan(4);
        IffChunk chunk;
        std::copy(header.begin(), header.begin() + 4, chunk.id.begin());
        chunk.bodyStart = at + kChunkHeaderSize;
        const auto declared = static_cast<long long>(
            order == SizeOrder::LittleEndian ? LittleEndian(size) : BigEndian(size));
        // A chunk claiming more than remains still reaches the visitor, holding only what is
        // there.
        chunk.size = std::min(declared, end - chunk.bodyStart);
        if (!visit(chunk)) return;
        // Skips the pad byte after an odd body: a 5-byte chunk whose header is at 12 has its body
        // at 20, so the next header is at 20 + 5 + 1 = 26.
        at = chunk.bodyStart + chunk.size + (chunk.size & 1);
    }
}

}  // namespace murvane
