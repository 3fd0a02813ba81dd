// What a music file holds as sound: its format and the figures by which two copies of a song
// are weighed. Read only for the files of a group, never on the scan's path.
#pragma once

#include <optional>

#include "platform/byte_source.h"
#include "text/text.h"

namespace murvane {

enum class AudioFormat {
    Mp3,
    Wma,
    Flac,
    Vorbis,
    Opus,
    Aac,
    Alac,
    Ape,
    WavPack,
    Wav,
    Aiff,
    Unknown
};

// A field that could not be read is 0. Figures are checked when read: none is negative, and
// none is absurd (a duration under 32 years, a bitrate under 100,000 kbps).
struct AudioProperties {
    AudioFormat format = AudioFormat::Unknown;
    bool lossless = false;
    int bitrateKbps = 0;  // the average over the audio for VBR; for lossless, what it takes
    bool vbr = false;
    int sampleRate = 0;     // Hz
    int bitsPerSample = 0;  // lossless formats only
    int channels = 0;
    long long durationMs = 0;

    bool operator==(const AudioProperties&) const = default;
};

// Reads the properties of the file whose bytes `source` holds, choosing the reader by the
// extension of `name`, in any case: .mp3 .wma .flac .ogg .oga .opus .m4a .ape .wv .wav .aif
// .aiff. None for another extension, or when the bytes do not hold the headers of that kind.
// The position of `source` is left anywhere.
std::optional<AudioProperties> ReadAudioProperties(const Text& name, ByteSource& source);

// The same for the file at `path`; none when it cannot be opened.
std::optional<AudioProperties> ReadAudioProperties(const Text& path);

}  // namespace murvane
