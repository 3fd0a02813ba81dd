/*
 * Copies the bytes in one pass, dropping each zero that directly follows a 0xFF.
 */
#include "tags/unsynchronisation.h"

namespace murvane {

std::vector<unsigned char> RemoveUnsynchronisation(std::span<const unsigned char> bytes) {
    std::vector<unsigned char> plain;
    plain.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        plain.push_back(bytes[i]);
        // Only one zero is skipped: 0xFF 0x00 0x00 becomes 0xFF 0x00.
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0) ++i;
    }
    return plain;
}

}  // namespace murvane
