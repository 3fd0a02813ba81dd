/*
 * Maps a file kind to its option box: MP3 and WMA have a box each, every other kind shares one,
 * and None has none.
 */
#include "match/match_options.h"

namespace murvane {

bool WantsKind(const MatchOptions& options, MusicKind kind) {
    switch (kind) {
        case MusicKind::None:
            return false;
        case MusicKind::Mp3:
            return options.wantMp3 == 1;
        case MusicKind::Wma:
            return options.wantWma == 1;
        case MusicKind::Flac:
        case MusicKind::Ape:
        case MusicKind::M4a:
        case MusicKind::Ogg:
        case MusicKind::Opus:
        case MusicKind::WavPack:
        case MusicKind::Wav:
        case MusicKind::Aiff:
            // These kinds leave the switch and fall through to the shared box below.
            break;
    }
    return options.wantOtherKinds == 1;
}

}  // namespace murvane
