/*
 * Tests how a code page for tags is picked. CodePageForLocale maps a locale name to a Windows ANSI
 * code page, and ChooseCodePage prefers a requested name iconv knows. ChooseTagCodePage takes the
 * request from MURVANE_TAG_ENCODING and the locale from LC_ALL, LC_CTYPE and LANG, in that order.
 */
#include "platform/tag_code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/scoped_environment.h"

namespace murvane {
namespace {

TEST(CodePageForLocale, WindowsAnsiCodePageOfTheLanguage) {
    const struct {
        const char* locale;
        const char* codePage;
    } cases[] = {
        {"zh_CN.UTF-8", "GB18030"},
        {"zh_SG", "GB18030"},
        {"zh", "GB18030"},
        {"zh_TW.UTF-8", "BIG5"},
        {"zh_HK.Big5HKSCS", "BIG5"},
        {"zh_MO", "BIG5"},
        {"ja_JP.UTF-8", "CP932"},
        {"ko_KR.EUC-KR", "CP949"},
        {"th_TH", "CP874"},
        {"vi_VN", "CP1258"},
        {"ru_RU.UTF-8", "CP1251"},
        {"uk_UA", "CP1251"},
        {"sr_RS@latin", "CP1251"},
        {"tt_RU@iqtelif", "CP1251"},
        {"pl_PL", "CP1250"},
        {"cs_CZ.UTF-8", "CP1250"},
        {"bs_BA", "CP1250"},
        {"el_GR", "CP1253"},
        {"tr_TR", "CP1254"},
        {"az_AZ", "CP1254"},
        {"he_IL", "CP1255"},
        {"yi_US", "CP1255"},
        {"ar_EG", "CP1256"},
        {"fa_IR", "CP1256"},
        {"lt_LT", "CP1257"},
        {"de_DE@euro", "CP1252"},
        {"en_US.UTF-8", "CP1252"},
        {"pt_BR", "CP1252"},
        {"C", "GB18030"},
        {"C.UTF-8", "GB18030"},
        {"POSIX", "GB18030"},
        {"", "GB18030"},
        {"zhx_CN", "CP1252"},
    };
    // The language picks the code page, with Chinese also split by territory: TW, HK and MO give
    // BIG5. Neither the encoding nor an @ modifier changes it. C, POSIX and an empty locale give
    // GB18030, and an unknown language such as zhx, though it starts with zh, gives CP1252.
    for (const auto& c : cases) EXPECT_EQ(CodePageForLocale(c.locale), c.codePage) << c.locale;
}

TEST(ChooseCodePage, ARequestedNameWinsWhenIconvKnowsIt) {
    const struct {
        const char* requested;
        const char* locale;
        const char* codePage;
        bool problem;
    } cases[] = {
        {"", "ru_RU.UTF-8", "CP1251", false},       {"BIG5", "ru_RU.UTF-8", "BIG5", false},
        {"cp1252", "zh_CN", "cp1252", false},       {"NO-SUCH-CODE-PAGE", "ja_JP", "CP932", true},
        {"NO-SUCH-CODE-PAGE", "", "GB18030", true},
    };
    for (const auto& c : cases) {
        const CodePageChoice choice = ChooseCodePage(c.requested, c.locale);
        EXPECT_EQ(choice.codePage, c.codePage) << c.requested << " / " << c.locale;
        // A refused request still yields the locale's code page, along with a problem text that
        // holds no line break. An empty request is no problem and simply defers to the locale.
        EXPECT_EQ(!choice.problem.empty(), c.problem) << choice.problem;
        EXPECT_EQ(choice.problem.find('\n'), Text::npos);
    }
}

TEST(ChooseTagCodePage, VariableThenLcAllThenLcCtypeThenLang) {
    const struct {
        const char* variable;
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* codePage;
        bool problem;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "GB18030", false},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "CP932", false},
        {nullptr, nullptr, "ko_KR.UTF-8", "ja_JP.UTF-8", "CP949", false},
        {nullptr, "ru_RU.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8", "CP1251", false},
        {nullptr, "", "", "zh_TW.UTF-8", "BIG5", false},  // empty variables are passed over
        {"SHIFT_JIS", "ru_RU.UTF-8", nullptr, nullptr, "SHIFT_JIS", false},
        {"", "ru_RU.UTF-8", nullptr, nullptr, "CP1251", false},
        {"NO-SUCH-CODE-PAGE", nullptr, nullptr, "de_DE.UTF-8", "CP1252", true},
    };
    for (const auto& c : cases) {
        testing::ScopedEnvironment environment;
        // Each row sets all four variables, unsetting those given as null. The ScopedEnvironment
        // restores them when the iteration ends, so no row sees the previous row's values.
        environment.Set("MURVANE_TAG_ENCODING", c.variable);
        environment.Set("LC_ALL", c.lcAll);
        environment.Set("LC_CTYPE", c.lcCtype);
        environment.Set("LANG", c.lang);
        const CodePageChoice choice = ChooseTagCodePage();
        EXPECT_EQ(choice.codePage, c.codePage);
        EXPECT_EQ(!choice.problem.empty(), c.problem);
        // The problem text must name MURVANE_TAG_ENCODING, the variable whose value was refused.
        if (c.problem) {
            EXPECT_NE(choice.problem.find("MURVANE_TAG_ENCODING"), Text::npos);
        }
    }
}

}  // namespace
}  // namespace murvane
