// Reads through a byte source for the property readers, and the numbers inside what they read.
// Every read is whole or fails: a header cut short by the end of the file is no header.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"

namespace murvane {

// Fills `out` from `offset`; false when the file ends first.
bool ReadAt(ByteSource& source, long long offset, std::span<unsigned char> out);
// The same from the position, which moves past the bytes read.
bool ReadExactly(ByteSource& source, std::span<unsigned char> out);

// Unsigned numbers of up to 8 bytes.
std::uint64_t LittleEndian(std::span<const unsigned char> bytes);
std::uint64_t BigEndian(std::span<const unsigned char> bytes);

// The bytes at `at` of `bytes` equal `magic` (false when they run past its end).
bool HasMagic(std::span<const unsigned char> bytes, std::size_t at, std::string_view magic);

// The first offset, from `from` on and within `window` bytes of it, where `magic` starts; -1
// when none. Read a chunk at a time, so that a magic near `from` costs one small read.
long long FindForward(ByteSource& source, long long from, long long window, std::string_view magic);

// The last `window` bytes of the file, or all of them when it is smaller, for a search from the
// end.
struct Tail {
    long long start = 0;
    std::vector<unsigned char> bytes;
};
Tail ReadTail(ByteSource& source, long long window);

}  // namespace murvane
