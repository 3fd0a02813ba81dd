/*
 * Holds a source's position, size and read limit, and clamps every read to Remaining before the
 * derived source's Fetch is called, so a count taken from tag bytes never sizes a buffer beyond
 * what the source can give.
 */
#include "platform/byte_source.h"

#include <algorithm>

namespace murvane {

void ByteSource::Attach(long long size) {
    open_ = true;
    size_ = size;
    position_ = 0;
    limit_ = kNoLimit;
    // An empty held span sends ReadInto and ZeroBytesAhead to the source until the derived class
    // holds new bytes.
    Hold(0, {});
}

void ByteSource::Detach() {
    open_ = false;
    size_ = 0;
    position_ = 0;
    limit_ = kNoLimit;
    Hold(0, {});
}

long long ByteSource::Remaining() const {
    const long long end = ReadEnd();
    return position_ < end ? end - position_ : 0;
}

std::vector<unsigned char> ByteSource::Read(long long count) {
    std::vector<unsigned char> bytes;
    const long long wanted = std::min(count, Remaining());
    if (wanted <= 0) return bytes;
    bytes.resize(static_cast<std::size_t>(wanted));
    // Shrinks the vector to what was actually read, which Fetch may cut short.
    bytes.resize(ReadInto(bytes));
    return bytes;
}

std::span<const unsigned char> ByteSource::Read(long long count, std::span<unsigned char> room,
                                                std::vector<unsigned char>& overflow) {
    const long long wanted = std::min(count, Remaining());
    if (wanted <= 0) return {};
    std::span<unsigned char> out = room;
    if (wanted > static_cast<long long>(room.size())) {
        overflow.resize(static_cast<std::size_t>(wanted));
        out = overflow;
    }
    return out.first(ReadInto(out.first(static_cast<std::size_t>(wanted))));
}

std::size_t ByteSource::ReadIntoFromSource(std::span<unsigned char> out) {
    // Clamped again here because ReadInto hands over spans of any size.
    out = out.first(std::min(out.size(), static_cast<std::size_t>(Remaining())));
    if (out.empty()) return 0;
    const std::size_t got = Fetch(position_, out);
    position_ += static_cast<long long>(got);
    return got;
}

bool ByteSource::Seek(long long offset, Origin origin) {
    if (!open_) return false;
    long long base = 0;
    if (origin == Origin::Current) base = position_;
    if (origin == Origin::End) base = size_;
    long long target = 0;
    // With size 100, End with offset -120 gives -20 and is refused; a sum that overflows is
    // refused too.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return false;
    position_ = target;
    return true;
}

}  // namespace murvane
