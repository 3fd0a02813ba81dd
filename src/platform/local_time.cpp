/*
 * Formats a time_t as local date and time through localtime_r and one strftime format, with or
 * without the zone's UTC offset.
 */
#include "platform/local_time.h"

#include <cstdio>
#include <cstdlib>

namespace murvane {
namespace {

struct tm LocalParts(std::time_t when) {
    struct tm parts {};
    localtime_r(&when, &parts);
    return parts;
}

Text DateTimeText(const struct tm& parts) {
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return Text(text, length);
}

}  // namespace

Text LocalDateTimeText(std::time_t when) {
    return DateTimeText(LocalParts(when));
}

Text LocalDateTimeWithOffsetText(std::time_t when) {
    const struct tm parts = LocalParts(when);
    // tm_gmtoff is in seconds east of UTC, and the sign is written apart: -18000 gives 300
    // minutes, hence "-05:00".
    const long minutes = std::labs(parts.tm_gmtoff) / 60;
    char offset[16];
    // % 100 keeps the hour part to two digits.
    std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", parts.tm_gmtoff < 0 ? '-' : '+',
                  minutes / 60 % 100, minutes % 60);
    return DateTimeText(parts) + offset;
}

}  // namespace murvane
