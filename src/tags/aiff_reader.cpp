#include "tags/aiff_reader.h"

#include <array>
#include <optional>
#include <string_view>

#include "tags/iff_chunks.h"

namespace murvane {
namespace {

using Origin = ByteSource::Origin;

constexpr long long kFileHeaderSize = 12;  // "FORM", size, "AIFF" or "AIFC"

struct TextChunk {
    std::string_view id;
    Text TrackInfo::*field;
};

constexpr TextChunk kTextChunks[] = {
    {"NAME", &TrackInfo::title},
    {"AUTH", &TrackInfo::artist},
    {"(c) ", &TrackInfo::rights},
    {"ANNO", &TrackInfo::comment},
};

// The text chunks of a file that has no ID3v2 chunk; of each kind the first one counts.
struct TextChunks {
    std::array<std::optional<Chunk>, std::size(kTextChunks)> found;

    void Note(const Chunk& chunk) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (!found[i] && chunk.Is(kTextChunks[i].id)) found[i] = chunk;
        }
    }
    void Read(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText) const {
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (found[i]) info.*kTextChunks[i].field = ReadChunkText(source, *found[i], legacyText);
        }
    }
};

}  // namespace

bool ReadAiffTags(ByteSource& source, TrackInfo& info, LegacyTextConverter& legacyText) {
    source.Seek(0, Origin::Start);
    std::array<unsigned char, kFileHeaderSize> header{};
    const std::string_view bytes(reinterpret_cast<const char*>(header.data()), header.size());
    if (source.ReadInto(header) != header.size() || bytes.substr(0, 4) != "FORM" ||
        (bytes.substr(8, 4) != "AIFF" && bytes.substr(8, 4) != "AIFC")) {
        return false;
    }
    std::optional<Chunk> id3;
    TextChunks texts;
    Chunk chunk;
    // Every chunk header takes eight bytes, so the walk ends at the end of the file.
    while (ReadChunkHeader(source, source.Size(), ChunkSizeOrder::BigEndian, chunk)) {
        if (!id3 && (chunk.Is("ID3 ") || chunk.Is("id3 "))) id3 = chunk;
        texts.Note(chunk);
        source.Seek(chunk.next, Origin::Start);
    }
    if (id3 && ReadId3v2Chunk(source, *id3, info, legacyText)) return true;
    texts.Read(source, info, legacyText);
    return true;
}

}  // namespace murvane
