/*
 * Byte-level text helpers built on one UTF-8 rule: CharLengthAt decides where each character
 * starts, and the search and split functions step by its result so a match or separator counts
 * only at a character start. A byte that does not begin a complete, valid sequence counts as a
 * one-byte character, so invalid input is still walked byte by byte and nothing is skipped.
 * Validation, trimming and ASCII case folding work on raw bytes and never decode code points.
 */
#include "text/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace murvane {
namespace {

constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length announced by a UTF-8 lead byte, with the limits of the second byte that keep out
// overlong forms, surrogates and code points above U+10FFFF.
struct LeadRule {
    std::size_t length;
    unsigned char secondMin;
    unsigned char secondMax;
};

// Lead 0xE0 needs a second byte from 0xA0, since E0 80..9F would be overlong; 0xED stops at 0x9F,
// above which lie the surrogates; 0xF4 stops at 0x8F to stay within U+10FFFF. C0, C1, F5..FF and
// continuation bytes get length 1.
LeadRule RuleFor(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {1, 0, 0};
}

}  // namespace

std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
    // 0 only past the end; the loops here stay below the size, so they advance at least one byte
    // each step.
    if (pos >= text.size()) return 0;
    const LeadRule rule = RuleFor(static_cast<unsigned char>(text[pos]));
    // A sequence cut off by the end of the text counts as single bytes.
    if (rule.length == 1 || pos + rule.length > text.size()) return 1;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < rule.secondMin || second > rule.secondMax) return 1;
    for (std::size_t i = 2; i < rule.length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
    }
    return rule.length;
}

// Paths and tags are mostly ASCII: those bytes need no rule, and eight of them are passed at
// once.
bool IsValidUtf8(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (std::size_t pos = 0; pos < text.size();) {
        std::uint64_t word = 0;
        if (text.size() - pos >= sizeof word) {
            std::memcpy(&word, text.data() + pos, sizeof word);
            if ((word & kHighBits) == 0) {
                pos += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        // E.g. "\xC3(" fails: the second byte 0x28 lies outside 80..BF.
        const std::size_t length = CharLengthAt(text, pos);
        if (length == 1) return false;
        pos += length;
    }
    return true;
}

// Only ASCII spaces and U+3000 (E3 80 80) are trimmed, never tabs: "\xE3\x80\x80 ab " gives "ab".
Text TrimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        if (text[begin] == ' ') {
            ++begin;
        } else if (text.substr(begin, kFullWidthSpace.size()) == kFullWidthSpace) {
            begin += kFullWidthSpace.size();
        } else {
            break;
        }
    }
    while (end > begin) {
        if (text[end - 1] == ' ') {
            --end;
        } else if (end - begin >= kFullWidthSpace.size() &&
                   text.substr(end - kFullWidthSpace.size(), kFullWidthSpace.size()) ==
                       kFullWidthSpace) {
            end -= kFullWidthSpace.size();
        } else {
            break;
        }
    }
    return Text(text.substr(begin, end - begin));
}

Text FirstBytes(std::string_view text, long long n) {
    if (n <= 0) return {};
    return Text(text.substr(0, static_cast<std::size_t>(n)));
}

Text LastBytes(std::string_view text, long long n) {
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) >= text.size()) return Text(text);
    return Text(text.substr(text.size() - static_cast<std::size_t>(n)));
}

Text UpperAscii(std::string_view text) {
    Text result(text);
    for (char& c : result) c = UpperAscii(c);
    return result;
}

bool EndsInUpperAscii(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    const std::string_view last = text.substr(text.size() - ending.size());
    // `ending` is compared as given, so it must already be upper case to match.
    return std::equal(last.begin(), last.end(), ending.begin(),
                      [](char have, char want) { return UpperAscii(have) == want; });
}

long long FindText(std::string_view text, std::string_view needle, long long from) {
    // An empty needle, or `from` below 1 or past the end, finds nothing.
    if (needle.empty() || from < 1) return -1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // FindText("aXbX", "X", 3) passes the X at 2 and returns 4.
        if (static_cast<long long>(pos) + 1 >= from && text.substr(pos, needle.size()) == needle) {
            return static_cast<long long>(pos) + 1;
        }
        pos += CharLengthAt(text, pos);
    }
    return -1;
}

long long FindLastChar(std::string_view text, char ch) {
    // No byte of a multi-byte character is ASCII: an ASCII one is found byte by byte.
    if (static_cast<unsigned char>(ch) < 0x80) {
        const std::size_t pos = text.rfind(ch);
        return pos == std::string_view::npos ? -1 : static_cast<long long>(pos) + 1;
    }
    long long found = -1;
    // For a byte of 0x80 or more, only character starts count, so a byte inside a valid sequence
    // is never reported.
    for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
        if (text[pos] == ch) found = static_cast<long long>(pos) + 1;
    }
    return found;
}

std::vector<Text> SplitAtChar(std::string_view text, char separator) {
    std::vector<Text> parts;
    std::size_t partStart = 0;
    // SplitAtChar("a,,b,", ',') gives "a", "", "b"; an empty text gives no parts.
    for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
        if (text[pos] == separator) {
            parts.emplace_back(text.substr(partStart, pos - partStart));
            partStart = pos + 1;
        }
    }
    if (partStart < text.size()) parts.emplace_back(text.substr(partStart));
    return parts;
}

Text NumberText(long long value) {
    return std::to_string(value);
}

}  // namespace murvane
