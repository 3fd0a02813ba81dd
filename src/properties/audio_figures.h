// The arithmetic that turns counts from a file into figures: every count may be absurd, and none
// may overflow, divide by zero or make a figure that is.
#pragma once

#include <cstdint>

namespace murvane {

inline constexpr long long kMaxDurationMs = 1'000'000'000'000LL;  // about 32 years
inline constexpr int kMaxBitrateKbps = 100'000;

// Milliseconds in `units` of a clock with `perSecond` units a second; 0 when the clock has no
// rate, at most kMaxDurationMs.
long long DurationMs(std::uint64_t units, std::uint64_t perSecond);

// Kilobits a second for `bytes` over `durationMs`, rounded; 0 without a duration, at most
// kMaxBitrateKbps.
int BitrateKbps(long long bytes, long long durationMs);

// Bits a second in kilobits, rounded, at most kMaxBitrateKbps.
int KbpsOfBitsPerSecond(std::uint64_t bitsPerSecond);

// A count read from a file as an int field, or 0 when it does not fit in [0, limit].
int FieldOrZero(std::uint64_t value, int limit);

}  // namespace murvane
