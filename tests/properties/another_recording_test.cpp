#include "properties/another_recording.h"

#include <gtest/gtest.h>

namespace murvane {
namespace {

AudioProperties Lasting(long long ms) {
    AudioProperties p;
    p.format = AudioFormat::Mp3;
    p.durationMs = ms;
    return p;
}

// Both bounds must be passed: more than 3 s and more than 2 % of the kept copy's duration.
TEST(AnotherRecordingTest, BothBoundsMustBePassed) {
    const struct {
        long long keptMs;
        long long copyMs;
        bool other;
    } cases[] = {
        // A 4-minute song: 2 % is 4.8 s, so 4.8 s decides.
        {240'000, 244'800, false},
        {240'000, 244'801, true},
        {240'000, 235'199, true},  // shorter by as much
        {240'000, 235'200, false},
        // A 1-minute song: 2 % is 1.2 s, so 3 s decides.
        {60'000, 63'000, false},
        {60'000, 63'001, true},
        {60'000, 56'999, true},
        // Exactly 3 s and exactly 2 % at once: 150 s.
        {150'000, 153'000, false},
        {150'000, 153'001, true},
        // The per cent is of the kept copy's duration, not the copy's.
        {100'000, 103'100, true},   // 3.1 s is 3.1 % of 100 s
        {400'000, 407'900, false},  // 7.9 s is under 2 % of 400 s
        {400'000, 408'001, true},
        // An unknown duration says nothing.
        {0, 200'000, false},
        {200'000, 0, false},
        // Absurd durations (a damaged header) neither overflow nor pass for close.
        {0x7FFFFFFFFFFFFFFFLL, 1'000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keptMs << " / " << c.copyMs);
        EXPECT_EQ(AnotherRecordingReason(Lasting(c.keptMs), Lasting(c.copyMs)).has_value(),
                  c.other);
    }
}

TEST(AnotherRecordingTest, ReasonTellsTheGap) {
    EXPECT_EQ(AnotherRecordingReason(Lasting(240'000), Lasting(252'000)),
              "时长与保留的一份相差 12 秒，可能是另一版本");
    EXPECT_EQ(AnotherRecordingReason(Lasting(60'000), Lasting(55'460)),
              "时长与保留的一份相差 4.5 秒，可能是另一版本");
}

}  // namespace
}  // namespace murvane
