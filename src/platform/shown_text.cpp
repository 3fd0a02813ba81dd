#include "platform/shown_text.h"

#include "platform/path.h"

namespace murvane {
namespace {

// No legacy code page uses these bytes inside a character (GBK, GB18030, BIG5 and CP932 take
// their second bytes from 0x30 up), so a name never spans them.
constexpr char kPieceEnds[] = {kPathSeparator, '\n', '\0'};

}  // namespace

Text ShownText(std::string_view text, LegacyTextConverter& legacyText) {
    if (IsValidUtf8(text)) return Text(text);
    Text shown;
    shown.reserve(2 * text.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of(kPieceEnds, start);
        shown += legacyText.ToUtf8(text.substr(start, end - start));
        if (end == std::string_view::npos) return shown;
        shown += text[end];
        start = end + 1;
    }
}

}  // namespace murvane
