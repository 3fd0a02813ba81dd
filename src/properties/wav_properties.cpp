// WAV: a RIFF file of form "WAVE" with a fmt chunk (WAVEFORMATEX, or WAVE_FORMAT_EXTENSIBLE
// whose sub-format GUID starts with the format tag) and a data chunk, whose size gives the
// duration.
#include <array>
#include <string_view>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/iff_chunks.h"
#include "properties/source_bytes.h"

namespace murvane {
namespace {

constexpr long long kRiffHeaderSize = 12;
constexpr unsigned kPcm = 1;
constexpr unsigned kIeeeFloat = 3;
constexpr unsigned kExtensible = 0xFFFE;
// A fmt chunk under 16 bytes lacks the bits field at 14 and is refused; 40 bytes reach the end of
// the extensible layout, whose 16-byte sub-format GUID starts at 24.
constexpr std::size_t kFormatSize = 16;
constexpr std::size_t kExtensibleSize = 40;

struct WaveFormat {
    unsigned tag = 0;
    int channels = 0;
    std::uint64_t sampleRate = 0;
    std::uint64_t bytesPerSecond = 0;
    int bits = 0;
};

std::optional<WaveFormat> ReadFormat(ByteSource& source, const IffChunk& chunk) {
    std::array<unsigned char, kExtensibleSize> bytes{};
    // At most 40 bytes of the chunk are read. An 18-byte chunk reads 18 and counts as the plain
    // layout, because its length is not 40.
    const auto length = static_cast<std::size_t>(std::min<long long>(chunk.size, kExtensibleSize));
    if (length < kFormatSize || !ReadAt(source, chunk.bodyStart, std::span(bytes).first(length))) {
        return std::nullopt;
    }
    const std::span<const unsigned char> f = bytes;
    WaveFormat format{static_cast<unsigned>(LittleEndian(f.subspan(0, 2))),
                      static_cast<int>(LittleEndian(f.subspan(2, 2))),
                      LittleEndian(f.subspan(4, 4)), LittleEndian(f.subspan(8, 4)),
                      static_cast<int>(LittleEndian(f.subspan(14, 2)))};
    // The extensible fields are read only when all 40 bytes are present. Non-zero valid bits
    // replace the container's bits, so 24 valid bits in 32-bit containers show as 24. The GUID's
    // first two bytes become the tag, so extensible PCM or float counts as lossless.
    if (format.tag == kExtensible && length == kExtensibleSize) {
        const auto validBits = static_cast<int>(LittleEndian(f.subspan(18, 2)));
        if (validBits > 0) format.bits = validBits;
        format.tag = static_cast<unsigned>(LittleEndian(f.subspan(24, 2)));
    }
    return format;
}

}  // namespace

std::optional<AudioProperties> ReadWavProperties(ByteSource& source) {
    std::array<unsigned char, kRiffHeaderSize> riff{};
    if (!ReadAt(source, 0, riff) || !HasMagic(riff, 0, "RIFF") || !HasMagic(riff, 8, "WAVE")) {
        return std::nullopt;
    }
    std::optional<WaveFormat> format;
    long long dataBytes = -1;
    WalkChunks(source, kRiffHeaderSize, source.Size(), SizeOrder::LittleEndian,
               [&](const IffChunk& chunk) {
                   // The first fmt chunk that reads and the first data chunk win; the checks on
                   // format and dataBytes leave later ones alone.
                   if (HasMagic(chunk.id, 0, "fmt ") && !format) format = ReadFormat(source, chunk);
                   if (HasMagic(chunk.id, 0, "data") && dataBytes < 0) dataBytes = chunk.size;
                   return !format || dataBytes < 0;
               });
    if (!format) return std::nullopt;
    AudioProperties properties;
    properties.format = AudioFormat::Wav;
    // Only PCM and IEEE float count as lossless, and only they get bits per sample: a compressed
    // tag gets a bitrate but no bits.
    properties.lossless = format->tag == kPcm || format->tag == kIeeeFloat;
    properties.channels = FieldOrZero(static_cast<std::uint64_t>(format->channels), 255);
    properties.sampleRate = FieldOrZero(format->sampleRate, 10'000'000);
    if (properties.lossless)
        properties.bitsPerSample = FieldOrZero(static_cast<std::uint64_t>(format->bits), 64);
    // The bitrate comes from the header's average bytes a second. For 16-bit stereo at 44.1 kHz
    // that is 176400 bytes, or 1411200 bits, a second.
    properties.bitrateKbps = KbpsOfBitsPerSecond(format->bytesPerSecond * 8);
    // The duration is the data chunk's size over the bytes a second; with no data chunk, or an
    // empty one, durationMs keeps its default.
    if (dataBytes > 0)
        properties.durationMs =
            DurationMs(static_cast<std::uint64_t>(dataBytes), format->bytesPerSecond);
    return properties;
}

}  // namespace murvane
