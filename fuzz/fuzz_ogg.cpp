// Reads any bytes as an Ogg file: the pages of the first stream and its comment header.
#include <cstddef>
#include <cstdint>

#include "reader_target.h"
#include "tags/ogg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return murvane::fuzz::RunReader(data, size, [](auto& source, auto& info, auto& tables) {
        return murvane::ReadOggTags(source, info, tables.legacyText);
    });
}
