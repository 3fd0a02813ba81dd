#include "fold/title_decorations.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace murvane {
namespace {

// Texts are folded before they get here: lower case, Simplified, "（）" already "()".
constexpr std::pair<std::string_view, std::string_view> kBrackets[] = {
    {"(", ")"}, {"[", "]"}, {"【", "】"}, {"「", "」"}, {"（", "）"},
};

constexpr std::string_view kDashLead = " - ";

// Quality and version marks, whole. The remastering ones may also have a year before or after.
constexpr std::string_view kMarks[] = {
    "hq",
    "sq",
    "hi-res",
    "hires",
    "lossless",
    "flac",
    "ape",
    "wav",
    "无损",
    "无损音质",
    "高音质",
    "超高音质",
    "高品质",
    "explicit",
    "explicit version",
    "album version",
    "专辑版",
    "专辑版本",
    "remaster",
    "remastered",
    "remastered version",
    "digitally remastered",
    "重制",
    "重制版",
    "数码重制",
    "数码重制版",
};

// The bit-rate units after a number: "320k", "320kbps", "320 kb/s".
constexpr std::string_view kBitRateUnits[] = {"k", "kbps", "kb/s", "kbit/s"};

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsYear(std::string_view text) {
    return text.size() == 4 && IsDigits(text) && (text.starts_with("19") || text.starts_with("20"));
}

bool IsMark(std::string_view text) {
    return std::find(std::begin(kMarks), std::end(kMarks), text) != std::end(kMarks);
}

// A mark, or a mark with a year before or after it: "remastered 2009", "2011 remaster".
bool IsDatedMark(std::string_view text) {
    if (IsMark(text)) return true;
    if (text.size() > 5 && IsYear(text.substr(0, 4)) && text[4] == ' ') {
        return IsMark(text.substr(5));
    }
    if (text.size() > 5 && IsYear(text.substr(text.size() - 4)) && text[text.size() - 5] == ' ') {
        return IsMark(text.substr(0, text.size() - 5));
    }
    return false;
}

bool IsBitRate(std::string_view text) {
    const std::size_t digits =
        std::find_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; }) -
        text.begin();
    if (digits < 2 || digits > 4) return false;
    std::string_view unit = text.substr(digits);
    if (unit.starts_with(' ')) unit.remove_prefix(1);
    return std::find(std::begin(kBitRateUnits), std::end(kBitRateUnits), unit) !=
           std::end(kBitRateUnits);
}

bool IsDecoration(std::string_view inside) {
    while (inside.starts_with(' ')) inside.remove_prefix(1);
    while (inside.ends_with(' ')) inside.remove_suffix(1);
    return IsDatedMark(inside) || IsBitRate(inside);
}

std::string_view TrimmedEnd(std::string_view text) {
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

// The title before its last decoration; the whole title when it does not end in one. UTF-8
// never starts a character inside another, so a bracket found by bytes is a whole character.
std::string_view BeforeLastDecoration(std::string_view title) {
    for (const auto& [open, close] : kBrackets) {
        if (!title.ends_with(close)) continue;
        const std::string_view body = title.substr(0, title.size() - close.size());
        const std::size_t start = body.rfind(open);
        if (start == std::string_view::npos) return title;
        return IsDecoration(body.substr(start + open.size())) ? title.substr(0, start) : title;
    }
    const std::size_t dash = title.rfind(kDashLead);
    if (dash != std::string_view::npos && IsDecoration(title.substr(dash + kDashLead.size()))) {
        return title.substr(0, dash);
    }
    return title;
}

}  // namespace

std::string_view WithoutEndDecorations(std::string_view title) {
    title = TrimmedEnd(title);
    for (;;) {
        const std::string_view before = TrimmedEnd(BeforeLastDecoration(title));
        if (before.size() == title.size() || before.empty()) return title;
        title = before;
    }
}

}  // namespace murvane
