// Walks the ASF header of any bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/memory_source.h"
#include "tags/asf_reader.h"
#include "track_info_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<murvane::Text> attributes = murvane::MakeWmaAttributeNames();

    murvane::MemorySource source({data, size});
    murvane::TrackInfo info;
    const bool read = murvane::ReadWmaHeader(source, info, attributes);
    // Bytes that are refused leave the record alone.
    if (!read && !(info == murvane::TrackInfo{})) __builtin_trap();
    murvane::fuzz::CheckRecord(info, size);
    // Every text of an ASF header is converted from UTF-16 or written by the reader itself.
    murvane::fuzz::CheckValidUtf8(info);
    return 0;
}
