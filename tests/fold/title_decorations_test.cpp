#include "fold/title_decorations.h"

#include <gtest/gtest.h>

#include "text/text.h"

namespace murvane {
namespace {

// Folded titles in, the part kept out: the bracket and dash forms at their edges.
TEST(WithoutEndDecorations, TakesOnlyWholeDecorationsFromTheEnd) {
    const struct {
        Text title;
        Text kept;
    } cases[] = {
        {"a [320k] ", "a"},
        {"a [ 320k ]", "a"},
        {"a (2011 remastered version)", "a"},
        {"a (remastered version)", "a"},
        {"a (32k)", "a"},
        {"a (3200000k)", "a (3200000k)"},  // no bit rate has that many digits
        {"a (320)", "a (320)"},
        {"a (remastered 1850)", "a (remastered 1850)"},
        {"a - hq - 320k", "a"},
        {"a-hq", "a-hq"},  // a dash without blanks belongs to the title
        {"a (live (remastered))", "a (live (remastered))"},
        {"a hq)", "a hq)"},
        {"(", "("},
        {"]", "]"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutEndDecorations(c.title), c.kept) << c.title;
}

}  // namespace
}  // namespace murvane
