// WavPack: blocks of 32-byte headers, "wvpk" first (WavPack 4 file format). The first block
// tells the sample rate, the bytes per sample, whether it is lossy (hybrid) and the total count
// of samples; a stream of more than two channels spreads them over the blocks up to the one
// flagged final.
#include <array>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/source_bytes.h"
#include "properties/tag_extent.h"

namespace murvane {
namespace {

constexpr long long kBlockHeaderSize = 32;
constexpr long long kBlockSearchWindow = 256 * 1024;
constexpr int kMaxBlocksPerSample = 64;  // a block holds one or two of the channels
constexpr std::uint32_t kBytesPerSampleMask = 3;
constexpr std::uint32_t kMonoFlag = 4;
constexpr std::uint32_t kHybridFlag = 8;
constexpr std::uint32_t kFloatFlag = 0x80;
constexpr std::uint32_t kFinalBlockFlag = 0x1000;
constexpr int kRateShift = 23;
constexpr std::uint32_t kRateMask = 15;
constexpr std::uint32_t kUnknownSamples = 0xFFFFFFFFu;

constexpr int kSampleRates[] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                32000, 44100, 48000, 64000, 88200, 96000, 192000};

struct Block {
    std::uint64_t size = 0;  // after the first eight bytes
    std::uint64_t totalSamples = 0;
    std::uint32_t flags = 0;
    bool samplesKnown = true;
};

std::optional<Block> ReadBlock(ByteSource& source, long long at) {
    std::array<unsigned char, kBlockHeaderSize> bytes{};
    if (!ReadAt(source, at, bytes) || !HasMagic(bytes, 0, "wvpk")) return std::nullopt;
    const std::span<const unsigned char> h = bytes;
    Block block;
    block.size = LittleEndian(h.subspan(4, 4));
    // The total's low 32 bits, with 8 more above them in a byte of their own.
    const std::uint64_t low = LittleEndian(h.subspan(12, 4));
    block.samplesKnown = low != kUnknownSamples;
    block.totalSamples = static_cast<std::uint64_t>(h[11]) << 32 | low;
    block.flags = static_cast<std::uint32_t>(LittleEndian(h.subspan(24, 4)));
    return block;
}

// Channels of the first sample: one or two in each block up to the final one.
int CountChannels(ByteSource& source, long long at, const Block& first) {
    int channels = 0;
    Block block = first;
    for (int i = 0; i < kMaxBlocksPerSample; ++i) {
        channels += (block.flags & kMonoFlag) ? 1 : 2;
        if (block.flags & kFinalBlockFlag) return channels;
        at += 8 + static_cast<long long>(block.size);
        const auto next = ReadBlock(source, at);
        if (!next) break;
        block = *next;
    }
    return channels;
}

}  // namespace

std::optional<AudioProperties> ReadWavPackProperties(ByteSource& source) {
    const long long at = FindForward(source, Id3v2TagsEnd(source), kBlockSearchWindow, "wvpk");
    if (at < 0) return std::nullopt;
    const auto block = ReadBlock(source, at);
    if (!block) return std::nullopt;
    AudioProperties properties;
    properties.format = AudioFormat::WavPack;
    properties.lossless = !(block->flags & kHybridFlag);
    if (properties.lossless) {
        properties.bitsPerSample =
            (block->flags & kFloatFlag)
                ? 32
                : static_cast<int>((block->flags & kBytesPerSampleMask) + 1) * 8;
    }
    const std::uint32_t rateIndex = block->flags >> kRateShift & kRateMask;
    // Index 15 is a rate stored in a metadata sub-block, which is not read.
    if (rateIndex < std::size(kSampleRates)) properties.sampleRate = kSampleRates[rateIndex];
    properties.channels = CountChannels(source, at, *block);
    if (block->samplesKnown) {
        properties.durationMs =
            DurationMs(block->totalSamples, static_cast<std::uint64_t>(properties.sampleRate));
    }
    properties.bitrateKbps = BitrateKbps(TrailingTagsStart(source) - at, properties.durationMs);
    return properties;
}

}  // namespace murvane
