#include "fold/unicode_fold.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <string>

namespace murvane {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int32_t Length(std::size_t size) {
    return static_cast<int32_t>(std::min<std::size_t>(size, INT32_MAX));
}

// Runs an ICU conversion into `out`, growing it once when ICU says how much it needs.
template <typename Out, typename Convert>
bool ConvertInto(Out& out, std::size_t guess, Convert convert) {
    out.resize(std::max<std::size_t>(guess, 1));
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = convert(out.data(), Length(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(needed));
        status = U_ZERO_ERROR;
        needed = convert(out.data(), Length(out.size()), &status);
    }
    if (U_FAILURE(status)) return false;
    out.resize(static_cast<std::size_t>(needed));
    return true;
}

}  // namespace

Text NfkcCaseFolded(std::string_view utf8) {
    // NFKC_Casefold leaves ASCII as it is but for the case of its letters, and most tags are
    // ASCII: those need no trip through UTF-16.
    if (IsAscii(utf8)) {
        Text folded(utf8);
        std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
        return folded;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = unorm2_getNFKCCasefoldInstance(&status);
    if (U_FAILURE(status) || utf8.size() > INT32_MAX) return Text(utf8);

    std::u16string wide;
    std::u16string normalized;
    Text folded;
    const bool done =
        ConvertInto(wide, utf8.size(),
                    [&](UChar* out, int32_t room, UErrorCode* error) {
                        int32_t length = 0;
                        u_strFromUTF8(out, room, &length, utf8.data(), Length(utf8.size()), error);
                        return length;
                    }) &&
        ConvertInto(normalized, wide.size() + wide.size() / 2 + 8,
                    [&](UChar* out, int32_t room, UErrorCode* error) {
                        return unorm2_normalize(normalizer, wide.data(), Length(wide.size()), out,
                                                room, error);
                    }) &&
        ConvertInto(folded, utf8.size() + utf8.size() / 2 + 8,
                    [&](char* out, int32_t room, UErrorCode* error) {
                        int32_t length = 0;
                        u_strToUTF8(out, room, &length, normalized.data(),
                                    Length(normalized.size()), error);
                        return length;
                    });
    return done ? folded : Text(utf8);
}

void CollapseBlanks(Text& text) {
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
