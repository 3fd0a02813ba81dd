// A scan of every kind of music file the tag readers know, for a tree of every kind: the window
// ticks MP3 and WMA alone so far. It walks and reads ahead as the window's scan does (the same
// walker, read-ahead and warming, run headless on the calling thread) and keeps the titles and
// artists seen, telling a file that repeats one as a duplicate; the window's matcher does more
// with each record (groups, the list's rows).
#pragma once

#include <string>

namespace murvane::bench {

struct AllKindsScanResult {
    long long files = 0;
    long long titled = 0;      // with a title read from its tags
    long long duplicates = 0;  // repeating the title and artist of a file before it
};

AllKindsScanResult ScanAllKinds(const std::string& dir);

}  // namespace murvane::bench
