// 8-bit tag texts were written in the code page of the system that tagged the file. This turns
// them into UTF-8 through the C library's iconv, opened once per converter and reused.
#pragma once

#include <string_view>

#include "text/text.h"

namespace murvane {

// Not thread-safe: every thread that reads tags keeps its own converter.
class LegacyTextConverter {
  public:
    // A code page that iconv does not know leaves a converter that reads every text which is
    // not UTF-8 as ISO-8859-1.
    explicit LegacyTextConverter(const Text& codePage);
    ~LegacyTextConverter();
    LegacyTextConverter(const LegacyTextConverter&) = delete;
    LegacyTextConverter& operator=(const LegacyTextConverter&) = delete;

    // How a text ends: complete, or cut where a fixed-width field was full.
    enum class End { Complete, MayBeCut };

    // Valid UTF-8 (plain ASCII included) stays as it is. Anything else is converted from the code
    // page; a character cut short at the very end is dropped when the text may have been cut
    // there. Bytes the code page cannot read (an unfinished character at the end of a complete
    // text among them: "Beyonc\xE9" is Latin-1, not half a GBK character) turn the whole text into
    // ISO-8859-1, so no byte is lost.
    Text ToUtf8(std::string_view bytes, End end = End::Complete);

  private:
    void* handle_;
};

// True when iconv can convert from `codePage` into UTF-8.
bool IsKnownCodePage(const Text& codePage);

// Every byte as the character of the same value.
Text Latin1ToUtf8(std::string_view bytes);

}  // namespace murvane
