#pragma once

#include "tags/music_kind.h"

namespace murvane {

// The option boxes as they were ticked when the scan started; 1 ticked, 0 not.
struct MatchOptions {
    int byMd5 = 0;
    int bySize = 0;
    int byFileName = 0;
    int byTitle = 0;
    int byArtist = 0;
    int wantMp3 = 0;
    int wantWma = 0;
    // Every kind but MP3 and WMA, together: FLAC, APE, M4A, Ogg, Opus, WavPack, WAV, AIFF.
    int wantOtherKinds = 0;
    // Title, artist and file name compare their folded spellings (fold/spelling_folder.h):
    // Traditional and Simplified, full-width and ASCII, letter case, quality marks.
    int foldSpellings = 0;
};

// Whether the scan looks at files of `kind`; never at None.
bool WantsKind(const MatchOptions& options, MusicKind kind);

}  // namespace murvane
