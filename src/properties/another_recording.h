// A copy whose duration is far from the kept copy's is likely another recording of the song (a
// live take, a radio edit) rather than a duplicate: it is not ticked for disposal on its own.
#pragma once

#include <optional>

#include "properties/audio_properties.h"
#include "text/text.h"

namespace murvane {

// The reason to show when `copy`'s duration differs from `kept`'s by more than 3 seconds and by
// more than 2 % of the kept copy's, such as "时长与保留的一份相差 4.5 秒，可能是另一版本"; none
// when it does not, or when either duration is not known (0).
std::optional<Text> AnotherRecordingReason(const AudioProperties& kept,
                                           const AudioProperties& copy);

}  // namespace murvane
