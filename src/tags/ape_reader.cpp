/*
 * Finds an APE tag by its 32-byte footer at the end of the file, before a trailing ID3v1 block if
 * there is one, or else by a header at offset 0. Either way it becomes an ItemRun: the byte range
 * of the items and their announced count. ReadItems walks that range and hands each text or binary
 * item to ReadValue. ReadValue copies the text items named in kFields and the front-cover picture
 * into the record.
 */
#include "tags/ape_reader.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "tags/tag_numbers.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;
using Block = std::array<unsigned char, 32>;

constexpr long long kBlockSize = 32;  // the header and the footer
constexpr long long kId3v1Size = 128;
constexpr std::uint64_t kVersion1 = 1000;
constexpr std::uint64_t kIsHeaderFlag = 1u << 29;
constexpr std::uint64_t kNoFooterFlag = 1u << 30;
constexpr std::uint64_t kItemKindMask = 0x6;  // 0: UTF-8 text, 1: binary, 2: locator
constexpr std::uint64_t kBinaryItem = 0x2;
constexpr std::size_t kLongestKey = 255;

struct ItemRun {
    long long start = 0;
    long long end = 0;
    std::uint64_t count = 0;
    bool version1 = false;  // APEv1 items carry no kind flags: all are text
};

bool ReadBlockAt(ByteSource& source, long long at, Block& block) {
    if (at < 0 || !source.Seek(at, Origin::Start)) return false;
    block = {};
    return source.ReadInto(block) == block.size() &&
           std::string_view(reinterpret_cast<const char*>(block.data()), 8) == "APETAGEX";
}

// Reads the 4-byte little-endian field at `offset`; the callers take 8 as the version, 12 as the
// tag size, 16 as the item count and 20 as the flags.
std::uint64_t Field(const Block& block, std::size_t offset) {
    return LittleEndianOf(std::span(block).subspan(offset, 4));
}

bool EndsWithId3v1(ByteSource& source) {
    std::array<unsigned char, 3> marker{};
    return source.Seek(-kId3v1Size, Origin::End) && source.ReadInto(marker) == marker.size() &&
           std::string_view(reinterpret_cast<const char*>(marker.data()), 3) == "TAG";
}

// The footer's tag size counts the items and the footer, never the header.
bool FindByFooter(ByteSource& source, ItemRun& run) {
    // For a 10 000-byte file that ends in an ID3v1 block, the footer is looked for at 10000 - 32 -
    // 128 = 9840.
    const long long footer = source.Size() - kBlockSize - (EndsWithId3v1(source) ? kId3v1Size : 0);
    Block block;
    if (!ReadBlockAt(source, footer, block) || (Field(block, 20) & kIsHeaderFlag)) return false;
    const long long tagSize = OffsetOf(Field(block, 12));
    // The tag size counts the footer, so the items fill tagSize - 32 bytes that end at the footer.
    // For example, a footer at 9840 with tagSize 532 gives items from 9340 to 9840. A size below
    // 32, or one whose items would start before byte 0, is refused.
    if (tagSize < kBlockSize || tagSize - kBlockSize > footer) return false;
    run = {footer - (tagSize - kBlockSize), footer, Field(block, 16), Field(block, 8) == kVersion1};
    return true;
}

bool FindByHeader(ByteSource& source, ItemRun& run) {
    Block block;
    if (!ReadBlockAt(source, 0, block)) return false;
    const std::uint64_t flags = Field(block, 20);
    const long long footer = (flags & kNoFooterFlag) ? 0 : kBlockSize;
    // The items start right after the header. The footer's 32 bytes are taken off the end unless
    // the no-footer flag is set. For example, tag size 532 with a footer gives items from 32 to
    // 532.
    run = {kBlockSize, kBlockSize + OffsetOf(Field(block, 12)) - footer, Field(block, 16), false};
    return true;
}

struct ItemField {
    std::string_view key;  // upper-case
    Text TrackInfo::*field;
};

constexpr ItemField kFields[] = {
    {"TITLE", &TrackInfo::title},     {"ARTIST", &TrackInfo::artist},
    {"ALBUM", &TrackInfo::album},     {"YEAR", &TrackInfo::year},
    {"TRACK", &TrackInfo::track},     {"GENRE", &TrackInfo::genre},
    {"COMMENT", &TrackInfo::comment}, {"COMPOSER", &TrackInfo::composer},
};
constexpr std::string_view kFrontCoverKey = "COVER ART (FRONT)";

// The key ends with a zero byte; false when none comes within the longest key allowed.
bool ReadKey(ByteSource& source, Text& key) {
    key.clear();
    std::array<unsigned char, 1> byte{};
    // A false answer, from running out of bytes or passing the length limit, ends the item walk in
    // ReadItems.
    while (key.size() <= kLongestKey && source.ReadInto(byte) == 1) {
        if (byte[0] == 0) return true;
        key.push_back(static_cast<char>(byte[0]));
    }
    return false;
}

std::string_view AsText(std::span<const unsigned char> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void ReadValue(ByteSource& source, const Text& key, bool text, long long size, TrackInfo& info,
               LegacyTextConverter& legacyText) {
    const Text upperKey = UpperAscii(key);
    if (!text) {
        // A cover: the picture's file name, a zero byte, then the image.
        if (upperKey != kFrontCoverKey) return;
        std::vector<unsigned char> value = source.Read(size);
        const auto zero = std::find(value.begin(), value.end(), 0);
        // Drops the file name and its zero byte; with no zero byte, the whole value is kept as the
        // picture.
        value.erase(value.begin(), zero == value.end() ? zero : zero + 1);
        info.picture = std::move(value);
        return;
    }
    for (const ItemField& known : kFields) {
        if (known.key != upperKey) continue;
        std::array<unsigned char, 512> small;
        std::vector<unsigned char> large;
        const std::string_view value = AsText(source.Read(size, small, large));
        // Only the first zero-separated value counts: of "Rock\0Pop", "Rock" is kept.
        info.*known.field = legacyText.ToUtf8(value.substr(0, value.find('\0')));
        return;
    }
}

void ReadItems(ByteSource& source, const ItemRun& run, TrackInfo& info,
               LegacyTextConverter& legacyText) {
    source.Seek(run.start, Origin::Start);
    source.LimitReadsTo(run.end);
    Text key;
    // However many items the count announces, the walk ends where the tag does.
    for (std::uint64_t i = 0; i < run.count && !source.AtEnd(); ++i) {
        const long long size = OffsetOf(ReadLittleEndian(source, 4));
        const std::uint64_t flags = ReadLittleEndian(source, 4);
        if (!ReadKey(source, key)) break;
        const long long valueStart = source.Position();
        // Of the masked kinds, 0 is text and 2 is binary; kinds 4 and 6 are skipped.
        const std::uint64_t kind = run.version1 ? 0 : flags & kItemKindMask;
        if (kind == 0 || kind == kBinaryItem) {
            ReadValue(source, key, kind == 0, size, info, legacyText);
        }
        // Seeking from the value's start by its declared size places the next item correctly,
        // whatever ReadValue read or skipped.
        source.Seek(valueStart + size, Origin::Start);
    }
    source.LiftReadLimit();
}

}  // namespace

bool ReadApeTag(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText) {
    ItemRun run;
    // The header is tried only when no footer is found at the end.
    if (!FindByFooter(source, run) && !FindByHeader(source, run)) return false;
    ReadItems(source, run, info, legacyText);
    return true;
}

}  // namespace murvane
