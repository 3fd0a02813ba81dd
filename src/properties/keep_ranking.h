// Which copy of a song to keep: the order in which the copies of a group are worth keeping.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "properties/audio_properties.h"

namespace murvane {

struct KeepCandidate {
    std::optional<AudioProperties> properties;  // none when they could not be read
    long long fileSize = 0;
    std::size_t scanOrder = 0;  // where the scan met the file: the lower, the earlier
};

// Whether `a` is more worth keeping than `b`. Each step decides only when the one before is a
// tie: a copy with properties before one without; lossless before lossy; between lossy copies
// the higher bitrate, between lossless ones more bits per sample, then the higher sample rate;
// the longer duration in whole seconds (as the list shows it: a few milliseconds of encoder
// padding decide nothing); the larger file; the one met first.
bool KeepsBefore(const KeepCandidate& a, const KeepCandidate& b);

// The positions in `candidates`, from the copy to keep to the one least worth keeping.
std::vector<std::size_t> RankForKeeping(std::span<const KeepCandidate> candidates);

}  // namespace murvane
