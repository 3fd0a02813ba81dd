// Runs the reader dispatch on any bytes, as a scan would on a hostile file. The first byte
// chooses the name: 0x30, the first byte of the ASF header identifier, makes it a .wma file
// (a WMA file that starts otherwise is refused at once); anything else makes it an .mp3 file,
// read for ID3v2 and then ID3v1. The whole input is the file, so real files are good seeds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/memory_source.h"
#include "tags/owned_tag_tables.h"
#include "tags/read_track_info.h"
#include "track_info_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static murvane::OwnedTagTables tables;

    const murvane::Text name = size > 0 && data[0] == 0x30 ? "input.wma" : "input.mp3";
    murvane::MemorySource source({data, size});
    const murvane::TrackInfo info = murvane::ReadTrackInfo(name, source, tables.View());
    murvane::fuzz::CheckRecord(info, size);
    murvane::fuzz::CheckValidUtf8(info);
    return 0;
}
