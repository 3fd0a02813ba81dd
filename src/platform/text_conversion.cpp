#include "platform/text_conversion.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace murvane {
namespace {

constexpr char kDefaultChar = '?';
constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

char32_t UnitAt(std::span<const unsigned char> utf16le, std::size_t index) {
    return static_cast<char32_t>(utf16le[2 * index] | (utf16le[2 * index + 1] << 8));
}

// Decodes the valid UTF-8 sequence of `length` bytes at the start of `bytes`.
char32_t DecodeSequence(std::string_view bytes, std::size_t length) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = static_cast<unsigned char>(bytes[0]) & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    return codePoint;
}

void AppendUnit(std::vector<unsigned char>& wide, char32_t unit) {
    wide.push_back(static_cast<unsigned char>(unit & 0xFF));
    wide.push_back(static_cast<unsigned char>(unit >> 8));
}

void AppendUtf16(std::vector<unsigned char>& wide, char32_t codePoint) {
    if (codePoint < 0x10000) {
        AppendUnit(wide, codePoint);
        return;
    }
    const char32_t offset = codePoint - 0x10000;
    AppendUnit(wide, 0xD800 + (offset >> 10));
    AppendUnit(wide, 0xDC00 + (offset & 0x3FF));
}

std::size_t Utf8Length(char32_t codePoint) {
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

// Writes the character at `out` and gives the end of what it wrote.
char* PutUtf8(char* out, char32_t codePoint) {
    auto put = [&out](char32_t byte) { *out++ = static_cast<char>(byte); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Gives `take` each character of the units up to the first zero unit; a surrogate without its
// partner stands for the default character.
template <typename Take>
void ForEachCharacter(std::span<const unsigned char> utf16le, Take take) {
    const std::size_t units = utf16le.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = UnitAt(utf16le, i);
        if (unit == 0) break;
        if (unit < 0xD800 || unit > 0xDFFF) {  // no surrogate: most characters
            take(unit);
        } else if (IsHighSurrogate(unit) && i + 1 < units &&
                   IsLowSurrogate(UnitAt(utf16le, i + 1))) {
            const char32_t low = UnitAt(utf16le, ++i);
            take(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            take(static_cast<char32_t>(kDefaultChar));
        }
    }
}

}  // namespace

// Written straight into place, with no check of the room left for every byte: a short text
// (most tag texts) into a buffer on the stack, a long one after measuring it. No unit gives more
// than three bytes.
Text WideToText(std::span<const unsigned char> utf16le) {
    constexpr std::size_t kOnStack = 384;
    if (3 * (utf16le.size() / 2) <= kOnStack) {
        char buffer[kOnStack];
        const std::size_t ascii = LeadingAsciiUnits(utf16le);
        for (std::size_t i = 0; i < ascii; ++i) buffer[i] = static_cast<char>(utf16le[2 * i]);
        char* out = buffer + ascii;
        // What follows may be ASCII too: such a character takes no call.
        ForEachCharacter(utf16le.subspan(2 * ascii), [&out](char32_t c) {
            if (c < 0x80) {
                *out++ = static_cast<char>(c);
            } else {
                out = PutUtf8(out, c);
            }
        });
        return Text(buffer, static_cast<std::size_t>(out - buffer));
    }
    std::size_t length = 0;
    ForEachCharacter(utf16le, [&length](char32_t c) { length += Utf8Length(c); });
    Text text(length, '\0');
    char* out = text.data();
    ForEachCharacter(utf16le, [&out](char32_t c) { out = PutUtf8(out, c); });
    return text;
}

// Four units at a time while none is zero or above 0x7F; the word trick needs the host's byte
// order to be that of the units.
std::size_t LeadingAsciiUnits(std::span<const unsigned char> utf16le) {
    constexpr std::uint64_t kAboveAscii = 0xFF80FF80FF80FF80ULL;
    constexpr std::uint64_t kUnitOnes = 0x0001000100010001ULL;
    constexpr std::uint64_t kUnitHighs = 0x8000800080008000ULL;
    const std::size_t units = utf16le.size() / 2;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 4 <= units; i += 4) {
            std::uint64_t word = 0;
            std::memcpy(&word, utf16le.data() + 2 * i, sizeof word);
            // With every unit below 0x80, a unit is zero exactly where the subtraction borrows.
            if ((word & kAboveAscii) != 0 || ((word - kUnitOnes) & ~word & kUnitHighs) != 0) break;
        }
    }
    while (i < units && utf16le[2 * i + 1] == 0 && utf16le[2 * i] != 0 && utf16le[2 * i] < 0x80) {
        ++i;
    }
    return i;
}

std::vector<unsigned char> Utf8ToWide(std::span<const unsigned char> utf8) {
    const std::string_view bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::vector<unsigned char> wide;
    wide.reserve(2 * text.size() + 2);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = CharLengthAt(text, pos);
        const bool valid = length > 1 || static_cast<unsigned char>(text[pos]) < 0x80;
        AppendUtf16(wide, valid ? DecodeSequence(text.substr(pos), length) : kReplacement);
        pos += length;
    }
    AppendUnit(wide, 0);
    return wide;
}

}  // namespace murvane
