#include "cli/json_writer.h"

#include "text/text.h"

namespace murvane {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool NeedsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void WriteEscaped(std::ostream& out, char c) {
    switch (c) {
        case '"':
            WriteRaw(out, "\\\"");
            return;
        case '\\':
            WriteRaw(out, "\\\\");
            return;
        case '\n':
            WriteRaw(out, "\\n");
            return;
        case '\r':
            WriteRaw(out, "\\r");
            return;
        case '\t':
            WriteRaw(out, "\\t");
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(c);
    const char escaped[] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    WriteRaw(out, {escaped, sizeof escaped});
}

}  // namespace

// The formatted operators would check the stream's state and flags for every piece, which
// costs more than the piece itself.
void WriteRaw(std::ostream& out, std::string_view bytes) {
    const auto size = static_cast<std::streamsize>(bytes.size());
    if (out.rdbuf()->sputn(bytes.data(), size) != size) out.setstate(std::ios::badbit);
}

void WriteJsonString(std::ostream& out, std::string_view utf8) {
    WriteRaw(out, "\"");
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!NeedsEscape(utf8[i])) continue;
        WriteRaw(out, utf8.substr(plainStart, i - plainStart));
        WriteEscaped(out, utf8[i]);
        plainStart = i + 1;
    }
    WriteRaw(out, utf8.substr(plainStart));
    WriteRaw(out, "\"");
}

void WriteHex(std::ostream& out, std::span<const unsigned char> bytes) {
    WriteRaw(out, "\"");
    for (unsigned char byte : bytes) {
        const char digits[] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        WriteRaw(out, {digits, sizeof digits});
    }
    WriteRaw(out, "\"");
}

void WriteJsonText(std::ostream& out, std::string_view text) {
    if (IsValidUtf8(text)) {
        WriteJsonString(out, text);
        return;
    }
    WriteRaw(out, "{\"hex\": ");
    WriteHex(out, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    WriteRaw(out, "}");
}

}  // namespace murvane
