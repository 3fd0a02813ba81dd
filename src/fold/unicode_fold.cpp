#include "fold/unicode_fold.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <cstdint>

namespace murvane {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Most texts have single spaces between their words and none at their ends.
bool HasBlanksToCollapse(std::string_view text) {
    if (text.empty()) return false;
    return text.front() == ' ' || text.back() == ' ' || text.find('\t') != text.npos ||
           text.find("  ") != text.npos;
}

}  // namespace

Text NfkcCaseFolded(std::string_view utf8) {
    // NFKC_Casefold leaves ASCII as it is but for the case of its letters, and most tags are
    // ASCII: those need no trip through ICU.
    if (IsAscii(utf8)) {
        Text folded(utf8);
        std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
        return folded;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status) || utf8.size() > INT32_MAX) return Text(utf8);
    // Straight from UTF-8 into the result: no trip through UTF-16, no buffers in between.
    Text folded;
    icu::StringByteSink<Text> sink(&folded, static_cast<int32_t>(utf8.size()));
    normalizer->normalizeUTF8(0, icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())),
                              sink, nullptr, status);
    return U_SUCCESS(status) ? folded : Text(utf8);
}

void CollapseBlanks(Text& text) {
    if (!HasBlanksToCollapse(text)) return;
    std::size_t kept = 0;
    bool blankPending = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            blankPending = kept > 0;
            continue;
        }
        if (blankPending) text[kept++] = ' ';
        blankPending = false;
        text[kept++] = c;
    }
    text.resize(kept);
}

}  // namespace murvane
