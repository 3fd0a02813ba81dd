// Reads any bytes for an APE tag: a footer at the end or before an ID3v1 block, or a header.
#include <cstddef>
#include <cstdint>

#include "reader_target.h"
#include "tags/ape_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return murvane::fuzz::RunReader(data, size, [](auto& source, auto& info, auto& tables) {
        return murvane::ReadApeTag(source, info, tables.legacyText);
    });
}
