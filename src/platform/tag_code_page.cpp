/*
 * Picks the legacy code page that 8-bit tag texts are read in. ChooseTagCodePage reads
 * MURVANE_TAG_ENCODING and the character locale. ChooseCodePage keeps the requested name only when
 * IsKnownCodePage accepts it, and otherwise falls back to CodePageForLocale, adding a complaint.
 * The locale lookup cuts off the codeset and modifier, splits the language from the territory, and
 * searches a fixed table.
 */
#include "platform/tag_code_page.h"

#include <array>
#include <cstdlib>

#include "platform/legacy_text.h"

namespace murvane {
namespace {

struct LanguageCodePage {
    std::string_view language;
    const char* codePage;
};

constexpr LanguageCodePage kLanguageCodePages[] = {
    {"zh", "GB18030"}, {"ja", "CP932"},  {"ko", "CP949"},  {"th", "CP874"},  {"vi", "CP1258"},
    {"ru", "CP1251"},  {"uk", "CP1251"}, {"be", "CP1251"}, {"bg", "CP1251"}, {"sr", "CP1251"},
    {"mk", "CP1251"},  {"kk", "CP1251"}, {"ky", "CP1251"}, {"tt", "CP1251"}, {"pl", "CP1250"},
    {"cs", "CP1250"},  {"sk", "CP1250"}, {"hu", "CP1250"}, {"sl", "CP1250"}, {"hr", "CP1250"},
    {"ro", "CP1250"},  {"sq", "CP1250"}, {"bs", "CP1250"}, {"el", "CP1253"}, {"tr", "CP1254"},
    {"az", "CP1254"},  {"he", "CP1255"}, {"yi", "CP1255"}, {"ar", "CP1256"}, {"fa", "CP1256"},
    {"ur", "CP1256"},  {"et", "CP1257"}, {"lv", "CP1257"}, {"lt", "CP1257"},
};

// Chinese is written in traditional characters in these territories.
constexpr std::array<std::string_view, 3> kTraditionalChineseTerritories = {"TW", "HK", "MO"};

constexpr const char* kOtherLanguagesCodePage = "CP1252";
constexpr const char* kTagEncodingVariable = "MURVANE_TAG_ENCODING";

Text Environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives empty Text, which ChooseCodePage treats as no request and
    // CharacterLocale skips.
    return value ? Text(value) : Text();
}

}  // namespace

Text CodePageForLocale(std::string_view locale) {
    // The codeset and modifier are cut off: "zh_TW.UTF-8" gives "zh_TW" and "de_DE@euro" gives
    // "de_DE"; with neither, npos keeps the whole name.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return kHomeCodePage;
    const std::size_t underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    // A bare language such as "zh" gets an empty territory, so it falls through to the table's
    // GB18030.
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    if (language == "zh") {
        for (const std::string_view traditional : kTraditionalChineseTerritories) {
            if (territory == traditional) return "BIG5";
        }
    }
    for (const LanguageCodePage& entry : kLanguageCodePages) {
        if (entry.language == language) return entry.codePage;
    }
    // A language missing from the table, such as "de" from "de_DE", gets CP1252.
    return kOtherLanguagesCodePage;
}

Text CharacterLocale() {
    // LC_ALL is checked first; a variable set to empty counts as unset.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        Text value = Environment(variable);
        if (!value.empty()) return value;
    }
    return {};
}

CodePageChoice ChooseCodePage(std::string_view requested, std::string_view locale) {
    if (requested.empty()) return {CodePageForLocale(locale), {}};
    if (IsKnownCodePage(Text(requested))) return {Text(requested), {}};
    return {CodePageForLocale(locale), "unknown tag encoding '" + Text(requested) +
                                           "'; reading tags as " + CodePageForLocale(locale)};
}

CodePageChoice ChooseTagCodePage() {
    CodePageChoice choice = ChooseCodePage(Environment(kTagEncodingVariable), CharacterLocale());
    // The prefix is added only when there is a complaint, giving "MURVANE_TAG_ENCODING: unknown
    // tag encoding 'x'; reading tags as CP1252" for "x" under "en_US".
    if (!choice.problem.empty())
        choice.problem = Text(kTagEncodingVariable) + ": " + choice.problem;
    return choice;
}

}  // namespace murvane
