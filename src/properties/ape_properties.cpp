// Monkey's Audio: "MAC " and a version. From version 3.98 (3980) a descriptor precedes the
// header; older files have one header of their own layout, and their frames hold a number of
// blocks that the version and compression level decide.
#include <array>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/source_bytes.h"
#include "properties/tag_extent.h"

namespace murvane {
namespace {

constexpr unsigned kDescriptorVersion = 3980;
constexpr long long kOldHeaderSize = 32;
constexpr long long kHeaderSize = 24;
constexpr unsigned kExtraHighCompression = 4000;
constexpr std::uint64_t k8BitFlag = 1;
constexpr std::uint64_t k24BitFlag = 8;

struct ApeHeader {
    std::uint64_t blocksPerFrame = 0;
    std::uint64_t finalFrameBlocks = 0;
    std::uint64_t totalFrames = 0;
    std::uint64_t bits = 0;
    std::uint64_t channels = 0;
    std::uint64_t sampleRate = 0;
};

// After the descriptor, whose own size is its third field: compression level, format flags,
// blocks per frame, final frame blocks, total frames, bits per sample, channels, sample rate.
std::optional<ApeHeader> ReadNewHeader(ByteSource& source, long long start) {
    std::array<unsigned char, 4> descriptorSize{};
    std::array<unsigned char, kHeaderSize> bytes{};
    if (!ReadAt(source, start + 8, descriptorSize)) return std::nullopt;
    const auto headerAt = static_cast<long long>(LittleEndian(descriptorSize));
    if (!ReadAt(source, start + headerAt, bytes)) return std::nullopt;
    const std::span<const unsigned char> h = bytes;
    return ApeHeader{LittleEndian(h.subspan(4, 4)),  LittleEndian(h.subspan(8, 4)),
                     LittleEndian(h.subspan(12, 4)), LittleEndian(h.subspan(16, 2)),
                     LittleEndian(h.subspan(18, 2)), LittleEndian(h.subspan(20, 4))};
}

// "MAC ", version, compression level, format flags, channels, sample rate, WAV header bytes,
// terminating bytes, total frames, final frame blocks.
std::optional<ApeHeader> ReadOldHeader(ByteSource& source, long long start, unsigned version) {
    std::array<unsigned char, kOldHeaderSize> bytes{};
    if (!ReadAt(source, start, bytes)) return std::nullopt;
    const std::span<const unsigned char> h = bytes;
    const auto compression = static_cast<unsigned>(LittleEndian(h.subspan(6, 2)));
    const std::uint64_t flags = LittleEndian(h.subspan(8, 2));
    ApeHeader header;
    header.blocksPerFrame =
        version >= 3950                                                                ? 73728 * 4
        : version >= 3900 || (version >= 3800 && compression == kExtraHighCompression) ? 73728
                                                                                       : 9216;
    header.bits = (flags & k8BitFlag) ? 8 : (flags & k24BitFlag) ? 24 : 16;
    header.channels = LittleEndian(h.subspan(10, 2));
    header.sampleRate = LittleEndian(h.subspan(12, 4));
    header.totalFrames = LittleEndian(h.subspan(24, 4));
    header.finalFrameBlocks = LittleEndian(h.subspan(28, 4));
    return header;
}

}  // namespace

std::optional<AudioProperties> ReadApeProperties(ByteSource& source) {
    const long long start = Id3v2TagsEnd(source);
    std::array<unsigned char, 6> magic{};
    if (!ReadAt(source, start, magic) || !HasMagic(magic, 0, "MAC ")) return std::nullopt;
    const auto version = static_cast<unsigned>(LittleEndian(std::span(magic).subspan(4, 2)));
    const auto header = version >= kDescriptorVersion ? ReadNewHeader(source, start)
                                                      : ReadOldHeader(source, start, version);
    if (!header) return std::nullopt;
    AudioProperties properties;
    properties.format = AudioFormat::Ape;
    properties.lossless = true;
    properties.bitsPerSample = FieldOrZero(header->bits, 64);
    properties.channels = FieldOrZero(header->channels, 255);
    properties.sampleRate = FieldOrZero(header->sampleRate, 10'000'000);
    // Every frame but the last holds blocksPerFrame blocks; all three counts are 32-bit, so the
    // product fits.
    const std::uint64_t blocks =
        header->totalFrames == 0
            ? 0
            : (header->totalFrames - 1) * header->blocksPerFrame + header->finalFrameBlocks;
    properties.durationMs = DurationMs(blocks, header->sampleRate);
    properties.bitrateKbps = BitrateKbps(TrailingTagsStart(source) - start, properties.durationMs);
    return properties;
}

}  // namespace murvane
