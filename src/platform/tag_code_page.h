// Which legacy code page 8-bit tag texts are read in, chosen once at start-up.
#pragma once

#include <string_view>

#include "text/text.h"

namespace murvane {

// The code page of a system without a language: the C and POSIX locales, or none at all.
inline constexpr const char* kHomeCodePage = "GB18030";

// The ANSI code page that Windows gives a system locale's language, for a locale name such as
// "zh_TW.UTF-8" or "de_DE@euro".
Text CodePageForLocale(std::string_view locale);

// The locale that decides the character type: LC_ALL, else LC_CTYPE, else LANG (the first one
// set and not empty).
Text CharacterLocale();

struct CodePageChoice {
    Text codePage;
    Text problem;  // a one-line complaint about the requested name; empty when there is none
};

// The requested name when iconv knows it; otherwise, or when nothing is requested, the locale's.
CodePageChoice ChooseCodePage(std::string_view requested, std::string_view locale);

// The choice made from the environment: MURVANE_TAG_ENCODING and the character locale.
CodePageChoice ChooseTagCodePage();

}  // namespace murvane
