#include "tags/unsynchronisation.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

namespace murvane {
namespace {

using testing::HexBytes;

TEST(RemoveUnsynchronisation, TakesOutTheZeroAfterEveryFF) {
    const struct {
        const char* stored;
        const char* plain;
    } cases[] = {
        {"", ""},
        {"FF 00", "FF"},
        {"FF 00 00", "FF 00"},  // only the one zero that follows
        {"FF 00 FF 00 E0", "FF FF E0"},
        {"00 FF", "00 FF"},  // an FF at the end has nothing to lose
        {"FF FF 00 FE", "FF FF FE"},
        {"01 00 FE 00", "01 00 FE 00"},  // zeros after other bytes stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveUnsynchronisation(HexBytes(c.stored)), HexBytes(c.plain)) << c.stored;
    }
}

}  // namespace
}  // namespace murvane
