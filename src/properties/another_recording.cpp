#include "properties/another_recording.h"

#include <algorithm>
#include <cstdlib>

#include "properties/audio_figures.h"

namespace murvane {
namespace {

constexpr long long kMinGapMs = 3000;
constexpr long long kMinGapPerCent = 2;

// Seconds with one decimal, without it when it is 0: "4.5", "12".
Text SecondsText(long long ms) {
    const long long tenths = (ms + 50) / 100;
    const Text whole = NumberText(tenths / 10);
    return tenths % 10 == 0 ? whole : whole + "." + NumberText(tenths % 10);
}

}  // namespace

std::optional<Text> AnotherRecordingReason(const AudioProperties& kept,
                                           const AudioProperties& copy) {
    // Clamped as the readers clamp them, so that neither the gap nor its per cent overflows.
    const long long keptMs = std::clamp(kept.durationMs, 0LL, kMaxDurationMs);
    const long long copyMs = std::clamp(copy.durationMs, 0LL, kMaxDurationMs);
    if (keptMs == 0 || copyMs == 0) return std::nullopt;
    const long long gap = std::llabs(keptMs - copyMs);
    if (gap <= kMinGapMs || gap * 100 <= keptMs * kMinGapPerCent) return std::nullopt;
    return "时长与保留的一份相差 " + SecondsText(gap) + " 秒，可能是另一版本";
}

}  // namespace murvane
