#include "platform/legacy_text.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

namespace murvane {
namespace {

using testing::Hex;

TEST(LegacyTextConverter, ReadsEightBitTextsInTheCodePage) {
    const struct {
        const char* codePage;
        const char* bytes;
        Text expected;
    } cases[] = {
        {"GB18030", "", ""},
        {"GB18030", "'Song 1'", "Song 1"},
        {"GB18030", "D4C2 C1C1 B4FA B1ED CED2 B5C4 D0C4", "月亮代表我的心"},
        {"GBK", "A1A1 'A' A1A1", "\u3000A\u3000"},
        {"GB18030", "E69C88 E4BAAE", "月亮"},  // already UTF-8: stays, not read as GB18030
        {"GB18030", "'AB' D4C2 C1", "ABÔÂÁ"},  // unfinished at the end of a whole text
        {"GB18030", "'Caf' E9 '!'", "Café!"},  // no GB18030 character: ISO-8859-1
        {"GB18030", "D4C2 D4 20", "ÔÂÔ "},     // one invalid pair spoils the whole text
        {"BIG5", "A4EB AB47", "月亮"},
        {"SHIFT_JIS", "82A0", "あ"},
        {"CP1251", "CFF0 E8E2 E5F2", "Привет"},
        {"CP1252", "'Caf' E9 ' ' 80", "Café €"},
        {"CP1252", "'Caf' E9 81", "Café\u0081"},  // 81 has no character in CP1252
        {"NO-SUCH-CODE-PAGE", "'Caf' E9", "Café"},
        {"NO-SUCH-CODE-PAGE", "'plain'", "plain"},
    };
    for (const auto& c : cases) {
        LegacyTextConverter converter(c.codePage);
        EXPECT_EQ(converter.ToUtf8(Hex(c.bytes)), c.expected) << c.codePage << ": " << c.bytes;
    }
}

TEST(LegacyTextConverter, OnlyATextThatMayBeCutLosesItsUnfinishedLastCharacter) {
    LegacyTextConverter converter("GB18030");
    constexpr auto kCut = LegacyTextConverter::End::MayBeCut;
    EXPECT_EQ(converter.ToUtf8(Hex("'AB' D4C2 C1"), kCut), "AB月");
    EXPECT_EQ(converter.ToUtf8(Hex("'Beyonc' E9"), kCut), "Beyonc");
    EXPECT_EQ(converter.ToUtf8(Hex("'Beyonc' E9")), "Beyoncé");
    EXPECT_EQ(converter.ToUtf8(Hex("'Caf' E9 '!'"), kCut), "Café!") << "invalid inside";
}

TEST(LegacyTextConverter, OneConverterServesManyTexts) {
    // A cut or invalid text must leave nothing behind for the next one.
    LegacyTextConverter converter("GB18030");
    EXPECT_EQ(converter.ToUtf8(Hex("'A' D4"), LegacyTextConverter::End::MayBeCut), "A");
    EXPECT_EQ(converter.ToUtf8(Hex("C2 20")), "\u00C2 ");
    EXPECT_EQ(converter.ToUtf8(Hex("C1C1")), "亮");
    const Text longText(5000, '\xB4');  // far past the first guess of the output's size
    Text expected;
    for (int i = 0; i < 2500; ++i) expected += "创";
    EXPECT_EQ(converter.ToUtf8(longText), expected);
}

TEST(Latin1ToUtf8, EveryByteIsTheCharacterOfItsValue) {
    EXPECT_EQ(Latin1ToUtf8(Hex("'a' 7F 80 E9 FF")), "a\x7F\u0080éÿ");
    EXPECT_EQ(Latin1ToUtf8(""), "");
}

TEST(IsKnownCodePage, AsksIconv) {
    EXPECT_TRUE(IsKnownCodePage("GB18030"));
    EXPECT_TRUE(IsKnownCodePage("cp1252"));
    EXPECT_FALSE(IsKnownCodePage("NO-SUCH-CODE-PAGE"));
    EXPECT_FALSE(IsKnownCodePage(""));
}

}  // namespace
}  // namespace murvane
