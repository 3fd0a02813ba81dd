// Reads any bytes as a FLAC file: an ID3v2 tag to pass over, then the metadata blocks.
#include <cstddef>
#include <cstdint>

#include "reader_target.h"
#include "tags/flac_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return murvane::fuzz::RunReader(data, size, [](auto& source, auto& info, auto& tables) {
        return murvane::ReadFlacTags(source, info, tables.legacyText);
    });
}
