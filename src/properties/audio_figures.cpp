/*
 * Turns raw counts read from a file into durations, bitrates and int fields, clamping each to
 * fixed ceilings and giving 0 where a rate, duration or fit is missing.
 */
#include "properties/audio_figures.h"

#include <algorithm>

namespace murvane {

long long DurationMs(std::uint64_t units, std::uint64_t perSecond) {
    if (perSecond == 0) return 0;
    // Whole seconds and the rest apart, so that neither product can overflow.
    const std::uint64_t seconds = units / perSecond;
    if (seconds >= static_cast<std::uint64_t>(kMaxDurationMs / 1000)) return kMaxDurationMs;
    const auto rest =
        static_cast<double>(units % perSecond) * 1000.0 / static_cast<double>(perSecond);
    // Example: 100,000 units at 44100 a second are 2 whole seconds and 11,800 over, and 11,800 *
    // 1000 / 44100 = 267.6 rounds to 268, so the result is 2,268 ms.
    return static_cast<long long>(seconds) * 1000 + static_cast<long long>(rest + 0.5);
}

int BitrateKbps(long long bytes, long long durationMs) {
    if (bytes <= 0 || durationMs <= 0) return 0;
    // Bytes * 8 / milliseconds is kilobits a second.
    const double kbps = static_cast<double>(bytes) * 8.0 / static_cast<double>(durationMs);
    // Clamping in double before the cast keeps a huge quotient within int; 4,000,000 bytes over
    // 100,000 ms is 320 kbps.
    return static_cast<int>(std::min(kbps + 0.5, static_cast<double>(kMaxBitrateKbps)));
}

int KbpsOfBitsPerSecond(std::uint64_t bitsPerSecond) {
    const std::uint64_t kbps = bitsPerSecond / 1000 + (bitsPerSecond % 1000 >= 500 ? 1 : 0);
    return static_cast<int>(std::min<std::uint64_t>(kbps, kMaxBitrateKbps));
}

int FieldOrZero(std::uint64_t value, int limit) {
    return value <= static_cast<std::uint64_t>(limit) ? static_cast<int>(value) : 0;
}

}  // namespace murvane
