// ID3v2 unsynchronisation: a writer puts a zero byte after every 0xFF of a tag, so that no
// player takes the tag's bytes for the start of an MPEG frame. Readers take those zeros out.
#pragma once

#include <span>
#include <vector>

namespace murvane {

// The bytes with every 0x00 that follows a 0xFF removed.
std::vector<unsigned char> RemoveUnsynchronisation(std::span<const unsigned char> bytes);

}  // namespace murvane
