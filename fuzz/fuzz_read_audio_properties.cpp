// Runs the audio property readers on any bytes, as the group view would on a hostile file. The
// first byte chooses the name, so that a real file of any kind is a seed for its own reader:
// "ID3" and frame syncs make an .mp3, 0x30 (the ASF header identifier) a .wma, "fLaC" a .flac,
// "OggS" an .ogg, "MAC " an .ape, "wvpk" a .wv, "RIFF" a .wav, "FORM" an .aiff; anything else,
// such as the size that starts an MP4 atom, an .m4a.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/memory_source.h"
#include "properties/audio_figures.h"
#include "properties/audio_properties.h"

namespace {

const char* NameFor(std::uint8_t first) {
    switch (first) {
        case 'I':
        case 0xFF:
            return "input.mp3";
        case 0x30:
            return "input.wma";
        case 'f':
            return "input.flac";
        case 'O':
            return "input.ogg";
        case 'M':
            return "input.ape";
        case 'w':
            return "input.wv";
        case 'R':
            return "input.wav";
        case 'F':
            return "input.aiff";
        default:
            return "input.m4a";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const murvane::Text name = NameFor(size > 0 ? data[0] : 0);
    murvane::MemorySource source({data, size});
    const auto properties = murvane::ReadAudioProperties(name, source);
    if (!properties) return 0;
    // The figures a damaged file gives stay in the bounds that the readers promise.
    if (properties->durationMs < 0 || properties->durationMs > murvane::kMaxDurationMs ||
        properties->bitrateKbps < 0 || properties->bitrateKbps > murvane::kMaxBitrateKbps ||
        properties->sampleRate < 0 || properties->channels < 0 || properties->bitsPerSample < 0) {
        std::abort();
    }
    return 0;
}
