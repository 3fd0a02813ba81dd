// Where each kind of music file keeps the bytes its tags are read from, for the warming.
#pragma once

#include "platform/cache_warming.h"
#include "tags/music_kind.h"

namespace murvane {

// A kind not known by name is warmed as MP3 and WMA files are: at the start.
TagBytes TagBytesOf(MusicKind kind);

}  // namespace murvane
