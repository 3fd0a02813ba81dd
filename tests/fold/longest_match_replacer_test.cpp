#include "fold/longest_match_replacer.h"

#include <gtest/gtest.h>

namespace murvane {
namespace {

TEST(LongestMatchReplacer, TakesTheLongestKeyAtEachPlace) {
    LongestMatchReplacer replacer;
    for (const auto& [key, replacement] : std::vector<std::pair<Text, Text>>{
             {"AB", "ab"},
             {"ABC", "xyz"},
             {"A", "1"},
             {"B", "2"},
             {"C", "3"},
             {"A", "9"},  // a key added again keeps its first replacement
             {"沈默", "沉默"},
             {"覆", "复"},
             {"反覆", "反覆"},  // a phrase that stays keeps its characters from changing
             {"𠀀", "丂"},
         }) {
        replacer.Add(key, replacement);
    }
    const struct {
        Text text;
        Text replaced;
    } cases[] = {
        {"A", "1"},
        {"AB", "ab"},
        {"ABC", "xyz"},
        {"ABD", "abD"},
        {"ABAB", "abab"},
        {"CAB", "3ab"},
        {"AC", "13"},
        {"", ""},
        {"沈默", "沉默"},
        {"沈", "沈"},
        {"回覆", "回复"},
        {"反覆", "反覆"},
        {"反覆覆", "反覆复"},
        {"𠀀x", "丂x"},
        // Replacements shorter in bytes than their keys, before, after and among others.
        {"A𠀀B", "1丂2"},
        {"𠀀AB覆", "丂ab复"},
        {"𠀁", "𠀁"},
        // A byte that is no UTF-8 character stays, though its low bits spell "A".
        {"\xC1"
         "B",
         "\xC1"
         "2"},
    };
    for (const auto& c : cases) {
        Text text = c.text;
        replacer.Replace(text);
        EXPECT_EQ(text, c.replaced) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace murvane
