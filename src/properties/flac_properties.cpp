// FLAC: "fLaC", after any ID3v2 tag, then metadata blocks, the first of which is STREAMINFO
// (FLAC format, section "METADATA_BLOCK_STREAMINFO"). The audio frames follow the last block.
#include <array>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/source_bytes.h"
#include "properties/tag_extent.h"

namespace murvane {
namespace {

constexpr long long kBlockHeaderSize = 4;
constexpr long long kStreamInfoSize = 34;
constexpr unsigned char kLastBlockFlag = 0x80;
constexpr unsigned char kStreamInfoType = 0;

void ReadStreamInfo(std::span<const unsigned char> info, AudioProperties& properties) {
    // From byte 10: sample rate (20 bits), channels - 1 (3), bits per sample - 1 (5), total
    // samples (36).
    const std::uint64_t packed = BigEndian(info.subspan(10, 8));
    const std::uint64_t rate = packed >> 44;
    properties.sampleRate = static_cast<int>(rate);
    properties.channels = static_cast<int>((packed >> 41 & 7) + 1);
    properties.bitsPerSample = static_cast<int>((packed >> 36 & 31) + 1);
    properties.durationMs = DurationMs(packed & 0xFFFFFFFFFull, rate);
}

// The offset where the audio frames start: past the last metadata block, or -1 when a block
// runs past the end of the file.
long long AudioStart(ByteSource& source, long long firstBlock) {
    long long at = firstBlock;
    // Every block takes at least its header, so the walk ends at the end of the file.
    while (true) {
        std::array<unsigned char, kBlockHeaderSize> header{};
        if (!ReadAt(source, at, header)) return -1;
        at += kBlockHeaderSize + static_cast<long long>(BigEndian(std::span(header).subspan(1)));
        if (at > source.Size()) return -1;
        if (header[0] & kLastBlockFlag) return at;
    }
}

}  // namespace

std::optional<AudioProperties> ReadFlacProperties(ByteSource& source) {
    const long long start = Id3v2TagsEnd(source);
    std::array<unsigned char, 4 + kBlockHeaderSize + kStreamInfoSize> head{};
    if (!ReadAt(source, start, head) || !HasMagic(head, 0, "fLaC") ||
        (head[4] & ~kLastBlockFlag) != kStreamInfoType ||
        BigEndian(std::span(head).subspan(5, 3)) < kStreamInfoSize) {
        return std::nullopt;
    }
    AudioProperties properties;
    properties.format = AudioFormat::Flac;
    properties.lossless = true;
    ReadStreamInfo(std::span(head).subspan(8), properties);
    const long long audioStart = AudioStart(source, start + 4);
    if (audioStart >= 0) {
        properties.bitrateKbps =
            BitrateKbps(TrailingTagsStart(source) - audioStart, properties.durationMs);
    }
    return properties;
}

}  // namespace murvane
