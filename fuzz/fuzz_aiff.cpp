// Reads any bytes as an AIFF file: its chunks, an ID3v2 chunk or the text chunks.
#include <cstddef>
#include <cstdint>

#include "reader_target.h"
#include "tags/aiff_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return murvane::fuzz::RunReader(data, size, [](auto& source, auto& info, auto& tables) {
        return murvane::ReadAiffTags(source, info, tables.legacyText);
    });
}
