#include "properties/tag_extent.h"

#include <array>

#include "properties/source_bytes.h"

namespace murvane {
namespace {

constexpr long long kId3v2HeaderSize = 10;
constexpr unsigned char kId3v2FooterFlag = 0x10;
constexpr int kMaxId3v2Tags = 8;  // more in a row is no file's, only a loop's
constexpr long long kId3v1Size = 128;
constexpr long long kApeFooterSize = 32;
constexpr std::uint64_t kApeHasHeaderFlag = 0x80000000u;

// The size of the ID3v2 tag at `offset` with its header and footer, or 0 when none starts there.
long long Id3v2TagSize(ByteSource& source, long long offset) {
    std::array<unsigned char, kId3v2HeaderSize> header{};
    if (!ReadAt(source, offset, header) || !HasMagic(header, 0, "ID3")) return 0;
    long long size = 0;
    for (std::size_t i = 6; i < header.size(); ++i) {
        // A size byte with its high bit set is not synchsafe: not a tag header.
        if (header[i] & 0x80) return 0;
        size = size << 7 | header[i];
    }
    const long long footer = (header[5] & kId3v2FooterFlag) ? kId3v2HeaderSize : 0;
    return kId3v2HeaderSize + size + footer;
}

// Where an APE tag that ends at `end` begins, or `end` when none does.
long long ApeTagStart(ByteSource& source, long long end) {
    std::array<unsigned char, kApeFooterSize> footer{};
    if (end < kApeFooterSize || !ReadAt(source, end - kApeFooterSize, footer) ||
        !HasMagic(footer, 0, "APETAGEX")) {
        return end;
    }
    // The size counts the items and the footer, not the header.
    const auto size = static_cast<long long>(LittleEndian(std::span(footer).subspan(12, 4)));
    const bool hasHeader = LittleEndian(std::span(footer).subspan(20, 4)) & kApeHasHeaderFlag;
    const long long whole = size + (hasHeader ? kApeFooterSize : 0);
    return size >= kApeFooterSize && whole <= end ? end - whole : end;
}

}  // namespace

long long Id3v2TagsEnd(ByteSource& source) {
    long long end = 0;
    for (int i = 0; i < kMaxId3v2Tags; ++i) {
        const long long size = Id3v2TagSize(source, end);
        if (size == 0) break;
        end += size;
    }
    return end;
}

long long TrailingTagsStart(ByteSource& source) {
    long long end = source.Size();
    std::array<unsigned char, 3> id3v1{};
    if (end >= kId3v1Size && ReadAt(source, end - kId3v1Size, id3v1) && HasMagic(id3v1, 0, "TAG")) {
        end -= kId3v1Size;
    }
    return ApeTagStart(source, end);
}

}  // namespace murvane
