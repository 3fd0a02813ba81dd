#include "cli/json_writer.h"

#include <cstdint>
#include <cstring>

namespace murvane {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::size_t kFlushAt = 64 * 1024;

bool NeedsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

// Whether any of the eight bytes of `word` needs an escape, all eight tested at once: a byte
// below 0x20, or one equal to '"' or '\\'.
bool AnyNeedsEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto anyBelow = [](std::uint64_t w, std::uint64_t n) {
        return (w - kOnes * n) & ~w & kHighs;
    };
    const auto anyZero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
    return (anyBelow(word, 0x20) | anyZero(word ^ (kOnes * '"')) |
            anyZero(word ^ (kOnes * '\\'))) != 0;
}

}  // namespace

void JsonWriter::Raw(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
}

void JsonWriter::Flush() {
    const auto size = static_cast<std::streamsize>(buffer_.size());
    if (size > 0 && out_.rdbuf()->sputn(buffer_.data(), size) != size) {
        out_.setstate(std::ios::badbit);
    }
    buffer_.clear();
}

void JsonWriter::Escaped(char c) {
    switch (c) {
        case '"':
            Raw("\\\"");
            return;
        case '\\':
            Raw("\\\\");
            return;
        case '\n':
            Raw("\\n");
            return;
        case '\r':
            Raw("\\r");
            return;
        case '\t':
            Raw("\\t");
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(c);
    const char escaped[] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    Raw({escaped, sizeof escaped});
}

void JsonWriter::String(std::string_view utf8) {
    Raw("\"");
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint64_t word = 0;
        if (utf8.size() - i >= sizeof word) {
            std::memcpy(&word, utf8.data() + i, sizeof word);
            if (!AnyNeedsEscape(word)) {
                i += sizeof word;
                continue;
            }
        }
        if (NeedsEscape(utf8[i])) {
            Raw(utf8.substr(plainStart, i - plainStart));
            Escaped(utf8[i]);
            plainStart = i + 1;
        }
        ++i;
    }
    Raw(utf8.substr(plainStart));
    Raw("\"");
}

void JsonWriter::Hex(std::span<const unsigned char> bytes) {
    Raw("\"");
    for (unsigned char byte : bytes) {
        const char digits[] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        Raw({digits, sizeof digits});
    }
    Raw("\"");
}

void JsonWriter::Text(std::string_view text) {
    if (IsValidUtf8(text)) {
        String(text);
        return;
    }
    Raw("{\"hex\": ");
    Hex({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    Raw("}");
}

}  // namespace murvane
