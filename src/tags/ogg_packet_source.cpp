#include "tags/ogg_packet_source.h"

#include <algorithm>
#include <array>

namespace murvane {

OggPacketSource::OggPacketSource(ByteSource& file, std::span<const FileSpan> pieces)
    : file_(file), pieces_(pieces) {
    long long size = 0;
    pieceStarts_.reserve(pieces_.size());
    for (const FileSpan& piece : pieces_) {
        pieceStarts_.push_back(size);
        size += piece.length;
    }
    Attach(size);
}

std::size_t OggPacketSource::Fetch(long long offset, std::span<unsigned char> out) {
    std::size_t written = 0;
    // The last piece that starts at or before the offset; a packet is read piece by piece from
    // there, so a comment costs no walk over the pieces before it.
    auto index = static_cast<std::size_t>(
        std::upper_bound(pieceStarts_.begin(), pieceStarts_.end(), offset) - pieceStarts_.begin());
    for (index = index == 0 ? 0 : index - 1; index < pieces_.size() && written < out.size();
         ++index) {
        const FileSpan& piece = pieces_[index];
        const long long inPiece = offset - pieceStarts_[index];
        if (inPiece >= piece.length) break;  // past the packet's end
        const auto count = static_cast<std::size_t>(std::min<long long>(
            piece.length - inPiece, static_cast<long long>(out.size() - written)));
        file_.Seek(piece.offset + inPiece, Origin::Start);
        const std::size_t got = file_.ReadInto(out.subspan(written, count));
        written += got;
        offset += static_cast<long long>(got);
        if (got < count) break;  // the file is shorter than its page said
    }
    return written;
}

long long OggPacketSource::CountZeros(long long from, long long stop) {
    std::array<unsigned char, 256> chunk{};
    long long zeros = 0;
    while (from + zeros < stop) {
        const auto want =
            static_cast<std::size_t>(std::min<long long>(stop - from - zeros, chunk.size()));
        const std::size_t got = Fetch(from + zeros, std::span(chunk).first(want));
        const auto* end = chunk.data() + got;
        const auto* nonZero = SkipZeros(chunk.data(), end);
        zeros += nonZero - chunk.data();
        if (nonZero != end || got < want) break;
    }
    return zeros;
}

}  // namespace murvane
