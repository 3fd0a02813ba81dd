/*
 * Reads fixed-size pieces of a byte source, turns bytes into unsigned numbers and finds a magic
 * string in a buffer or, chunk by chunk, in the source. ReadAt seeks and then calls ReadExactly,
 * so every read is all or nothing.
 */
#include "properties/source_bytes.h"

#include <algorithm>

namespace murvane {

bool ReadAt(ByteSource& source, long long offset, std::span<unsigned char> out) {
    return source.Seek(offset, ByteSource::Origin::Start) && ReadExactly(source, out);
}

bool ReadExactly(ByteSource& source, std::span<unsigned char> out) {
    return source.ReadInto(out) == out.size();
}

std::uint64_t LittleEndian(std::span<const unsigned char> bytes) {
    std::uint64_t value = 0;
    // Only the first 8 bytes count, and reading from the last one back makes the first byte the
    // lowest: {0x34, 0x12} gives 0x1234.
    for (std::size_t i = std::min<std::size_t>(bytes.size(), 8); i > 0; --i) {
        value = value << 8 | bytes[i - 1];
    }
    return value;
}

std::uint64_t BigEndian(std::span<const unsigned char> bytes) {
    std::uint64_t value = 0;
    for (const unsigned char byte : bytes.first(std::min<std::size_t>(bytes.size(), 8))) {
        value = value << 8 | byte;
    }
    return value;
}

bool HasMagic(std::span<const unsigned char> bytes, std::size_t at, std::string_view magic) {
    // `at` is checked against the size first so that `bytes.size() - at` cannot wrap around.
    return at <= bytes.size() && magic.size() <= bytes.size() - at &&
           std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

long long FindForward(ByteSource& source, long long from, long long window,
                      std::string_view magic) {
    constexpr long long kChunk = 16 * 1024;
    const auto overlap = static_cast<long long>(magic.size()) - 1;
    const auto equal = [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); };
    // A chunk at a time, each reading on by the magic's length less one so that one across its
    // end is found: most files have the magic at the start.
    for (long long chunk = from; chunk - from < window; chunk += kChunk) {
        if (!source.Seek(chunk, ByteSource::Origin::Start)) return -1;
        const std::vector<unsigned char> bytes =
            source.Read(std::min(kChunk, window - (chunk - from)) + overlap);
        const auto found =
            std::search(bytes.begin(), bytes.end(), magic.begin(), magic.end(), equal);
        if (found != bytes.end()) return chunk + (found - bytes.begin());
        // A read no longer than the overlap means the file ended before this chunk held anything
        // new.
        if (static_cast<long long>(bytes.size()) <= overlap) return -1;  // the end of the file
    }
    return -1;
}

Tail ReadTail(ByteSource& source, long long window) {
    Tail tail;
    // A window larger than the file starts the tail at 0: a 100-byte file with a window of 256
    // gives start 0.
    tail.start = std::max(0LL, source.Size() - std::max(0LL, window));
    if (source.Seek(tail.start, ByteSource::Origin::Start)) tail.bytes = source.Read(window);
    return tail;
}

}  // namespace murvane
