/*
 * Writes texts as JSON strings, falling back to a hex object when the bytes are not UTF-8, and
 * reads them back with JsonReader, a cursor over the rest of the document that each read narrows
 * from the front. Writing tests eight bytes per step with word-wide bit tricks wherever they are
 * plain ASCII needing no escape, and it copies runs of plain bytes in one append. Reading resolves
 * escapes, surrogate pairs included, into UTF-8 and rejects a string whose result is not valid
 * UTF-8, so such texts are read back only in the hex form.
 */
#include "text/json_text.h"

#include <cstring>

namespace murvane {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
// The top bit of each of the eight bytes; a word with none of them set is all ASCII.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool NeedsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

// Whether any of the eight bytes of `word` needs an escape, all eight tested at once: a byte
// below 0x20, or one equal to '"' or '\\'.
bool AnyNeedsEscape(std::uint64_t word) {
    // Called only on words with no high bit set (AppendString checks first), where these tests are
    // exact for the word as a whole.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const auto anyBelow = [](std::uint64_t w, std::uint64_t n) {
        // Subtracting n from every byte borrows into its top bit when the byte is below n: byte
        // 0x1F gives 0x1F - 0x20 = 0xFF, which is flagged, while 0x41 gives 0x21, which is not.
        return (w - kOnes * n) & ~w & kHighBits;
    };
    const auto anyZero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighBits; };
    // XOR with the byte repeated turns any byte equal to it into zero (0x22 ^ 0x22 = 0), which
    // anyZero then flags.
    return (anyBelow(word, 0x20) | anyZero(word ^ (kOnes * '"')) |
            anyZero(word ^ (kOnes * '\\'))) != 0;
}

void AppendEscaped(Text& out, char c) {
    switch (c) {
        case '"':
            out.append("\\\"");
            return;
        case '\\':
            out.append("\\\\");
            return;
        case '\n':
            out.append("\\n");
            return;
        case '\r':
            out.append("\\r");
            return;
        case '\t':
            out.append("\\t");
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(c);
    const char escaped[] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    out.append(escaped, sizeof escaped);
}

// One pass over the text both escapes it and checks it, eight bytes at a time where they are
// plain ASCII: most paths and tag texts are. False, with part of the string appended, when the
// text is not valid UTF-8.
bool AppendString(Text& out, std::string_view text) {
    out.push_back('"');
    // plainStart is the first byte not yet copied; plain runs, valid multibyte characters
    // included, are appended in one piece only at an escape or at the end.
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::uint64_t word = 0;
        // A tail of fewer than eight bytes, or a word holding a high or escape byte, is handled
        // one character at a time, and the next word is tried from the following character.
        if (text.size() - i >= sizeof word) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) == 0 && !AnyNeedsEscape(word)) {
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            const std::size_t length = CharLengthAt(text, i);
            // CharLengthAt gives 1 for a byte of 0x80 or more that does not start a valid
            // sequence, so the text is not UTF-8; AppendJsonText then removes what was appended.
            if (length == 1) return false;
            i += length;
            continue;
        }
        if (NeedsEscape(text[i])) {
            out.append(text.substr(plainStart, i - plainStart));
            AppendEscaped(out, text[i]);
            plainStart = i + 1;
        }
        ++i;
    }
    // An empty text gives "".
    out.append(text.substr(plainStart));
    out.push_back('"');
    return true;
}

// Accepts both cases, though the writer only emits lower-case digits; -1 marks any other
// character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes one code point in 1 to 4 bytes: U+00E9 gives 0xC0|0x03 and 0x80|0x29, that is C3 A9.
// Callers pass at most 0xFFFF from four hex digits, or at most 0x10FFFF from a surrogate pair.
void AppendUtf8(Text& out, unsigned codePoint) {
    const auto byte = [](unsigned value) { return static_cast<char>(value); };
    if (codePoint < 0x80) {
        out.push_back(byte(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(byte(0xC0 | (codePoint >> 6)));
        out.push_back(byte(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(byte(0xE0 | (codePoint >> 12)));
        out.push_back(byte(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(byte(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(byte(0xF0 | (codePoint >> 18)));
        out.push_back(byte(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(byte(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(byte(0x80 | (codePoint & 0x3F)));
    }
}

bool IsHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// On invalid UTF-8 the half-written string after `start` is cut off, so the hex form replaces it:
// the byte 0xFF gives {"hex": "ff"}.
void AppendJsonText(Text& out, std::string_view text) {
    const std::size_t start = out.size();
    if (AppendString(out, text)) return;
    out.resize(start);
    out.append("{\"hex\": ");
    AppendJsonHex(out, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    out.push_back('}');
}

void AppendJsonHex(Text& out, std::span<const unsigned char> bytes) {
    out.push_back('"');
    for (unsigned char byte : bytes) {
        // Two lower-case digits per byte: 0x0A, 0xFF gives "0aff"; an empty span gives "".
        const char digits[] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        out.append(digits, sizeof digits);
    }
    out.push_back('"');
}

// Only the four JSON white space characters are skipped.
void JsonReader::SkipBlanks() {
    while (!rest_.empty() &&
           (rest_[0] == ' ' || rest_[0] == '\t' || rest_[0] == '\n' || rest_[0] == '\r')) {
        rest_.remove_prefix(1);
    }
}

bool JsonReader::Take(char c) {
    SkipBlanks();
    if (rest_.empty() || rest_[0] != c) return false;
    rest_.remove_prefix(1);
    return true;
}

bool JsonReader::TakeNull() {
    SkipBlanks();
    if (!rest_.starts_with("null")) return false;
    rest_.remove_prefix(4);
    return true;
}

bool JsonReader::AtEnd() {
    SkipBlanks();
    return rest_.empty();
}

std::optional<Text> JsonReader::ReadText() {
    SkipBlanks();
    // Looks at the next character without taking it: a '{' selects the hex form, anything else
    // must be a string.
    if (!rest_.empty() && rest_[0] == '{') return ReadHexObject();
    return ReadString();
}

std::optional<Text> JsonReader::ReadHexObject() {
    // The object must be exactly {"hex": "<digits>"}, one key named hex, with white space allowed
    // between tokens because Take skips it.
    if (!Take('{') || ReadString() != "hex" || !Take(':')) return std::nullopt;
    const std::optional<Text> digits = ReadString();
    if (!digits || digits->size() % 2 != 0 || !Take('}')) return std::nullopt;
    Text bytes;
    for (std::size_t i = 0; i < digits->size(); i += 2) {
        const int high = HexValue((*digits)[i]);
        const int low = HexValue((*digits)[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Each pair gives one byte, e.g. "c3" gives 12 * 16 + 3 = 0xC3; the bytes may have any
        // value.
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

std::optional<Text> JsonReader::ReadString() {
    if (!Take('"')) return std::nullopt;
    Text out;
    while (!rest_.empty()) {
        const char c = rest_[0];
        rest_.remove_prefix(1);
        if (c == '"') {
            // Checked on the text after escapes are resolved, so raw bytes that are not UTF-8 fail
            // here.
            if (!IsValidUtf8(out)) return std::nullopt;
            return out;
        }
        // A raw control character must arrive escaped.
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        if (c != '\\') {
            out.push_back(c);
        } else if (!ReadEscape(out)) {
            return std::nullopt;
        }
    }
    return std::nullopt;  // the document ends inside the string
}

bool JsonReader::ReadEscape(Text& out) {
    if (rest_.empty()) return false;
    const char c = rest_[0];
    rest_.remove_prefix(1);
    constexpr std::string_view kNamed = "\"\"\\\\//b\bf\fn\nr\rt\t";
    for (std::size_t i = 0; i < kNamed.size(); i += 2) {
        if (kNamed[i] == c) {
            out.push_back(kNamed[i + 1]);
            return true;
        }
    }
    if (c != 'u') return false;
    const std::optional<unsigned> unit = ReadFourHexDigits();
    if (!unit || IsLowSurrogate(*unit)) return false;
    if (!IsHighSurrogate(*unit)) {
        AppendUtf8(out, *unit);
        return true;
    }
    if (!rest_.starts_with("\\u")) return false;
    rest_.remove_prefix(2);
    const std::optional<unsigned> low = ReadFourHexDigits();
    if (!low || !IsLowSurrogate(*low)) return false;
    AppendUtf8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
    return true;
}

std::optional<unsigned> JsonReader::ReadFourHexDigits() {
    // Nothing is taken unless all four characters are hex digits.
    if (rest_.size() < 4) return std::nullopt;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(rest_[static_cast<std::size_t>(i)]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    rest_.remove_prefix(4);
    return value;
}

std::optional<std::uint64_t> JsonReader::ReadCount() {
    SkipBlanks();
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
        const auto digit = static_cast<std::uint64_t>(rest_[digits] - '0');
        // Rejects when value * 10 + digit would pass UINT64_MAX: 18446744073709551615 is read,
        // while 18446744073709551616 fails at its last digit.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        ++digits;
    }
    // No sign is read, so "-1" fails; leading zeros are taken, so "007" gives 7.
    if (digits == 0) return std::nullopt;
    rest_.remove_prefix(digits);
    return value;
}

}  // namespace murvane
