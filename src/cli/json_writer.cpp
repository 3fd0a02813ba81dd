#include "cli/json_writer.h"

#include <cstdint>
#include <cstring>

namespace murvane {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::size_t kFlushAt = 64 * 1024;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool NeedsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

// Whether any of the eight bytes of `word` needs an escape, all eight tested at once: a byte
// below 0x20, or one equal to '"' or '\\'.
bool AnyNeedsEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const auto anyBelow = [](std::uint64_t w, std::uint64_t n) {
        return (w - kOnes * n) & ~w & kHighBits;
    };
    const auto anyZero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighBits; };
    return (anyBelow(word, 0x20) | anyZero(word ^ (kOnes * '"')) |
            anyZero(word ^ (kOnes * '\\'))) != 0;
}

}  // namespace

void JsonWriter::Raw(std::string_view bytes) {
    buffer_.append(bytes);
    FlushWhenFull();
}

void JsonWriter::FlushWhenFull() {
    if (buffer_.size() >= kFlushAt) Flush();
}

void JsonWriter::Flush() {
    const auto size = static_cast<std::streamsize>(buffer_.size());
    if (size > 0 && out_.rdbuf()->sputn(buffer_.data(), size) != size) {
        out_.setstate(std::ios::badbit);
    }
    buffer_.clear();
}

void JsonWriter::AppendEscaped(char c) {
    switch (c) {
        case '"':
            buffer_.append("\\\"");
            return;
        case '\\':
            buffer_.append("\\\\");
            return;
        case '\n':
            buffer_.append("\\n");
            return;
        case '\r':
            buffer_.append("\\r");
            return;
        case '\t':
            buffer_.append("\\t");
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(c);
    const char escaped[] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    buffer_.append(escaped, sizeof escaped);
}

// One pass over the text both escapes it and checks it, eight bytes at a time where they are
// plain ASCII: most paths and tag texts are. Nothing is flushed meanwhile, so that a text found
// invalid can be taken back whole.
bool JsonWriter::AppendString(std::string_view text) {
    buffer_.push_back('"');
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::uint64_t word = 0;
        if (text.size() - i >= sizeof word) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) == 0 && !AnyNeedsEscape(word)) {
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            const std::size_t length = CharLengthAt(text, i);
            if (length == 1) return false;
            i += length;
            continue;
        }
        if (NeedsEscape(text[i])) {
            buffer_.append(text.substr(plainStart, i - plainStart));
            AppendEscaped(text[i]);
            plainStart = i + 1;
        }
        ++i;
    }
    buffer_.append(text.substr(plainStart));
    buffer_.push_back('"');
    return true;
}

void JsonWriter::Hex(std::span<const unsigned char> bytes) {
    buffer_.push_back('"');
    for (unsigned char byte : bytes) {
        const char digits[] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        buffer_.append(digits, sizeof digits);
    }
    buffer_.push_back('"');
    FlushWhenFull();
}

void JsonWriter::Text(std::string_view text) {
    const std::size_t start = buffer_.size();
    if (AppendString(text)) {
        FlushWhenFull();
        return;
    }
    buffer_.resize(start);
    Raw("{\"hex\": ");
    Hex({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    Raw("}");
}

}  // namespace murvane
