// Reads any bytes as a WAV file: its chunks, an ID3v2 chunk or the LIST/INFO texts.
#include <cstddef>
#include <cstdint>

#include "reader_target.h"
#include "tags/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return murvane::fuzz::RunReader(data, size, [](auto& source, auto& info, auto& tables) {
        return murvane::ReadWavTags(source, info, tables.legacyText);
    });
}
