// The body of a fuzz target that runs one format reader on any bytes, as a scan would on a
// hostile file, and checks what every reader promises.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/memory_source.h"
#include "tags/owned_tag_tables.h"
#include "track_info_checks.h"

namespace murvane::fuzz {

// `read(source, info, tables)` runs the reader and returns what it returned.
template <typename Reader>
int RunReader(const std::uint8_t* data, std::size_t size, Reader read) {
    // GBK, so that texts that are not UTF-8 go through the legacy converter's multibyte path.
    static OwnedTagTables tables("GB18030");

    MemorySource source({data, size});
    TrackInfo info;
    const bool accepted = read(source, info, tables);
    // Bytes that are refused leave the record alone.
    if (!accepted && !(info == TrackInfo{})) __builtin_trap();
    CheckRecord(info, size);
    // Texts are UTF-8, converted from the legacy code page or from UTF-16 where they were not.
    CheckValidUtf8(info);
    return 0;
}

}  // namespace murvane::fuzz
