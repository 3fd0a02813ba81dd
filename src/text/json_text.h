// Texts in JSON, both ways. A text that is valid UTF-8 is a JSON string; any other text is
// {"hex": "..."}, its bytes in hex, so that paths in a legacy code page come back byte for byte.
// The command line's output and the disposal journal share this one form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "text/text.h"

namespace murvane {

// Appends `text` as a JSON string when it is valid UTF-8, else as {"hex": "..."}.
void AppendJsonText(Text& out, std::string_view text);
// Appends the bytes as a JSON string of lower-case hex digits.
void AppendJsonHex(Text& out, std::span<const unsigned char> bytes);

// Reads back the values of a JSON document written with the functions above, one at a time
// from the front. Every read skips white space first; a read that fails leaves the reader at an
// unspecified place, and the document is to be taken as malformed.
class JsonReader {
  public:
    explicit JsonReader(std::string_view json) : rest_(json) {}

    // Takes `c` (punctuation: { } [ ] : ,) when it comes next.
    bool Take(char c);
    // Takes the literal null when it comes next.
    bool TakeNull();
    // A JSON string, or the {"hex": "..."} form of a text that is not UTF-8.
    std::optional<Text> ReadText();
    // A JSON string alone, escapes resolved; nothing for one that would not be valid UTF-8.
    std::optional<Text> ReadString();
    // A non-negative integer that fits 64 bits.
    std::optional<std::uint64_t> ReadCount();
    // True when nothing but white space is left.
    bool AtEnd();

  private:
    void SkipBlanks();
    std::optional<Text> ReadHexObject();
    bool ReadEscape(Text& out);
    std::optional<unsigned> ReadFourHexDigits();

    std::string_view rest_;
};

}  // namespace murvane
