#include "scan/tag_bytes_of_kind.h"

namespace murvane {

TagBytes TagBytesOf(MusicKind kind) {
    switch (kind) {
        // APEv2 at the end, ID3v1 after it or alone; its header at the start is read only
        // when the end has no footer.
        case MusicKind::Ape:
        case MusicKind::WavPack:
            return TagBytes::Tail;
        case MusicKind::Wav:   // an id3 or LIST chunk after the audio's
        case MusicKind::Aiff:  // an ID3 or text chunk after the sound data
            return TagBytes::HeadAndTail;
        case MusicKind::M4a:
            return TagBytes::HeadAndMovie;
        case MusicKind::Mp3:  // ID3v1 at the end is read only when ID3v2 had no title
        case MusicKind::Wma:
        case MusicKind::Flac:
        case MusicKind::Ogg:
        case MusicKind::Opus:
        case MusicKind::None:
            break;
    }
    return TagBytes::Head;
}

}  // namespace murvane
