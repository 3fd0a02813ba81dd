/*
 * Serves a ByteSource from a span in memory. The constructor passes the span's size to Attach and
 * the whole span to Hold at offset 0.
 */
#include "platform/memory_source.h"

#include <cstring>

namespace murvane {

MemorySource::MemorySource(std::span<const unsigned char> bytes) : bytes_(bytes) {
    Attach(static_cast<long long>(bytes.size()));
    Hold(0, bytes);
}

std::size_t MemorySource::Fetch(long long offset, std::span<unsigned char> out) {
    // offset and out must lie within the span.
    std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return out.size();
}

long long MemorySource::CountZeros(long long from, long long stop) {
    const unsigned char* start = bytes_.data() + from;
    return SkipZeros(start, bytes_.data() + stop) - start;
}

}  // namespace murvane
