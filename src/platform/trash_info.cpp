/*
 * Builds the text of a trash info record: the path is percent-encoded byte by byte, the deletion
 * time is rendered by LocalDateTimeText, and both go under the "[Trash Info]" group.
 */
#include "platform/trash_info.h"

#include "platform/local_time.h"
#include "platform/path.h"

namespace murvane {
namespace {

bool StaysAsItIs(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == kPathSeparator;
}

}  // namespace

Text PercentEncodePath(std::string_view path) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    Text encoded;
    for (char c : path) {
        if (StaysAsItIs(c)) {
            encoded.push_back(c);
            continue;
        }
        // Cast to unsigned so that bytes 0x80 to 0xFF index the digit table correctly: a space
        // (0x20) becomes "%20" and byte 0xE4 becomes "%E4".
        const auto byte = static_cast<unsigned char>(c);
        const char escaped[] = {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        encoded.append(escaped, sizeof escaped);
    }
    return encoded;
}

Text TrashInfoText(std::string_view path, std::time_t deletedAt) {
    return "[Trash Info]\nPath=" + PercentEncodePath(path) +
           "\nDeletionDate=" + LocalDateTimeText(deletedAt) + "\n";
}

}  // namespace murvane
