// Reads any bytes as an MP4 file: the top-level atoms, then moov/udta/meta/ilst.
#include <cstddef>
#include <cstdint>

#include "reader_target.h"
#include "tags/mp4_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return murvane::fuzz::RunReader(data, size, [](auto& source, auto& info, auto& tables) {
        return murvane::ReadMp4Tags(source, info, tables.id3v1GenreNames, tables.legacyText);
    });
}
