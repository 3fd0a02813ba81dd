/*
 * Recognizes a RIFF WAVE file by its 12-byte header, then walks its top-level chunks once, keeping
 * the first "id3 "/"ID3 " chunk and the first LIST chunk whose type is INFO. The ID3v2 tag of that
 * chunk is read first, and the INFO items are copied into the track fields only when there is no
 * such chunk or ReadId3v2Chunk returns false. IsInfoList moves the source into each chunk it
 * tests, so the walk seeks to the chunk's next header after every test.
 */
#include "tags/wav_reader.h"

#include <array>
#include <optional>
#include <string_view>

#include "tags/iff_chunks.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;

constexpr long long kFileHeaderSize = 12;  // "RIFF", size, "WAVE"

struct InfoText {
    std::string_view id;
    Text TrackInfo::*field;
};

constexpr InfoText kInfoTexts[] = {
    {"INAM", &TrackInfo::title}, {"IART", &TrackInfo::artist}, {"IPRD", &TrackInfo::album},
    {"ICRD", &TrackInfo::year},  {"IGNR", &TrackInfo::genre},  {"ICMT", &TrackInfo::comment},
    {"ITRK", &TrackInfo::track},
};

// The seek happens before the LIST test, so every chunk leaves the source moved into its data, and
// callers must seek afterwards.
bool IsInfoList(ByteSource& source, const Chunk& chunk) {
    std::array<unsigned char, 4> type{};
    source.Seek(chunk.start, Origin::Start);
    return chunk.Is("LIST") && source.ReadInto(type) == type.size() &&
           std::string_view(reinterpret_cast<const char*>(type.data()), 4) == "INFO";
}

void ReadInfoList(ByteSource& source, const Chunk& list, TrackInfo& info,
                  LegacyTextConverter& legacyText) {
    // The list's data starts with its four type bytes, "INFO"; the items follow.
    long long next = list.start + 4;
    Chunk item;
    source.Seek(next, Origin::Start);
    // Every item header takes eight bytes, so the walk ends where the list does.
    while (ReadChunkHeader(source, list.end, ChunkSizeOrder::LittleEndian, item)) {
        // An item's text is read no further than the end of the list; the limit is lifted before
        // seeking to the next item.
        source.LimitReadsTo(list.end);
        for (const InfoText& text : kInfoTexts) {
            // An id not in kInfoTexts is skipped; a repeated id overwrites the earlier value, so
            // the last one counts.
            if (item.Is(text.id)) info.*text.field = ReadChunkText(source, item, legacyText);
        }
        source.LiftReadLimit();
        source.Seek(item.next, Origin::Start);
    }
}

}  // namespace

bool ReadWavTags(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText) {
    source.Seek(0, Origin::Start);
    std::array<unsigned char, kFileHeaderSize> header{};
    const std::string_view bytes(reinterpret_cast<const char*>(header.data()), header.size());
    if (source.ReadInto(header) != header.size() || bytes.substr(0, 4) != "RIFF" ||
        bytes.substr(8, 4) != "WAVE") {
        return false;
    }
    std::optional<Chunk> id3;
    std::optional<Chunk> infoList;
    Chunk chunk;
    // Every chunk header takes eight bytes, so the walk ends at the end of the file.
    while (ReadChunkHeader(source, source.Size(), ChunkSizeOrder::LittleEndian, chunk)) {
        if (!id3 && (chunk.Is("id3 ") || chunk.Is("ID3 "))) id3 = chunk;
        if (!infoList && IsInfoList(source, chunk)) infoList = chunk;
        source.Seek(chunk.next, Origin::Start);
    }
    // When the ID3 chunk yields tags, the INFO list is not read at all.
    if (id3 && ReadId3v2Chunk(source, *id3, info, legacyText)) return true;
    if (infoList) ReadInfoList(source, *infoList, info, legacyText);
    // Also true when neither chunk was found: a WAVE file without tags still counts as read.
    return true;
}

}  // namespace murvane
