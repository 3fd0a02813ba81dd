// One packet of an Ogg stream, read as a byte source of its own: a packet that runs over several
// pages lies in as many pieces of the file, between page headers. Reading through the pieces
// where they lie keeps a large packet (a comment header with a picture) out of memory.
#pragma once

#include <span>
#include <vector>

#include "platform/byte_source.h"

namespace murvane {

struct FileSpan {
    long long offset;
    long long length;
};

class OggPacketSource final : public ByteSource {
  public:
    // `file` and `pieces` must outlive the source; the pieces are in packet order.
    OggPacketSource(ByteSource& file, std::span<const FileSpan> pieces);

  private:
    std::size_t Fetch(long long offset, std::span<unsigned char> out) override;
    long long CountZeros(long long from, long long stop) override;

    ByteSource& file_;
    std::span<const FileSpan> pieces_;
    std::vector<long long> pieceStarts_;  // where each piece starts in the packet
};

}  // namespace murvane
