#include "text/json_text.h"

#include <gtest/gtest.h>

namespace murvane {
namespace {

std::optional<Text> ReadBack(std::string_view json) {
    JsonReader reader(json);
    std::optional<Text> text = reader.ReadText();
    if (!reader.AtEnd()) return std::nullopt;
    return text;
}

// Whatever bytes a path or a tag holds come back unchanged: a GBK name from a Windows disk is
// not UTF-8 and must not be turned into replacement characters on the way.
TEST(JsonText, EveryTextComesBackByteForByte) {
    const Text texts[] = {
        "",
        "/music/plain.mp3",
        "q\"b\\\n\r\t\x01\x1f",
        std::string("nul\0inside", 10),
        "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xB5",
        "/music/\xD6\xD0\xCE\xC4.mp3",  // 中文 in GBK
        "\xE4\xB8",                     // a character cut short
        "\xED\xA0\x80",                 // a surrogate written as UTF-8
        "0123456789abcdef\"0123456789\xFF",
    };
    for (const Text& text : texts) {
        Text json;
        AppendJsonText(json, text);
        EXPECT_EQ(ReadBack(json), text) << json;
    }
}

TEST(JsonText, ReadsTheEscapesOfOtherWriters) {
    const struct {
        std::string_view json;
        Text text;
    } cases[] = {
        {R"("a\/b\b\f")", "a/b\b\f"},
        {R"("\u4e2D")", "\xE4\xB8\xAD"},
        {R"("\ud83c\udfb5")", "\xF0\x9F\x8E\xB5"},
        {R"(  {  "hex" : "61FF" } )", "a\xFF"},
        {R"({"hex": ""})", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadBack(c.json), c.text) << c.json;
}

TEST(JsonText, RefusesWhatNoWriterWouldWrite) {
    const std::string_view cases[] = {
        R"("unterminated)",
        R"("ends in an escape\)",
        "\"raw\ncontrol\"",
        R"("\x41")",
        R"("\u12")",
        R"("\udfb5")",        // a low surrogate alone
        R"("\ud83c")",        // a high one alone
        R"("\ud83c\u0041")",  // followed by no low one
        "\"\xFF\"",           // a string whose bytes are not UTF-8
        R"({"hex": "6"})",
        R"({"hex": "zz"})",
        R"({"bytes": "61"})",
        R"({"hex": "61")",
        R"(61)",
    };
    for (const std::string_view json : cases) EXPECT_EQ(ReadBack(json), std::nullopt) << json;
}

TEST(JsonText, CountsAreWholeNumbersThatFit64Bits) {
    const struct {
        std::string_view json;
        std::optional<std::uint64_t> count;
    } cases[] = {
        {"0", 0},
        {" 18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"-1", std::nullopt},
        {"x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonReader(c.json).ReadCount(), c.count) << c.json;
}

}  // namespace
}  // namespace murvane
