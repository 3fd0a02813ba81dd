// Fixed-width numbers in either byte order, read from a byte source or from bytes at hand, for
// the readers of container formats. Bytes missing at the end of the source count as zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/byte_source.h"

namespace murvane {

inline std::uint64_t BigEndianOf(std::span<const unsigned char> bytes) {
    std::uint64_t value = 0;
    for (const unsigned char byte : bytes) value = value << 8 | byte;
    return value;
}

inline std::uint64_t LittleEndianOf(std::span<const unsigned char> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i > 0; --i) value = value << 8 | bytes[i - 1];
    return value;
}

// `length` is at most 8.
inline std::uint64_t ReadBigEndian(ByteSource& source, std::size_t length) {
    std::array<unsigned char, 8> bytes{};
    source.ReadInto(std::span(bytes).first(length));
    return BigEndianOf(std::span(bytes).first(length));
}

inline std::uint64_t ReadLittleEndian(ByteSource& source, std::size_t length) {
    std::array<unsigned char, 8> bytes{};
    source.ReadInto(std::span(bytes).first(length));
    return LittleEndianOf(std::span(bytes).first(length));
}

// A size read from a file, as a position offset: sizes of 2^63 and more, which no file has, are
// held at the largest offset so that adding them to a position still fits.
inline long long OffsetOf(std::uint64_t size) {
    constexpr std::uint64_t kLargest = std::uint64_t{1} << 62;
    return static_cast<long long>(size < kLargest ? size : kLargest);
}

}  // namespace murvane
