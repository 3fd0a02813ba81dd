// Times written for people and other programs to read, in the local time zone.
#pragma once

#include <ctime>

#include "text/text.h"

namespace murvane {

// "YYYY-MM-DDThh:mm:ss", as a .trashinfo file's DeletionDate wants it.
Text LocalDateTimeText(std::time_t when);
// The same followed by the zone's offset from UTC, "+08:00", so that it is unambiguous.
Text LocalDateTimeWithOffsetText(std::time_t when);

}  // namespace murvane
