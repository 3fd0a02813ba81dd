// AIFF and AIFF-C: an IFF file of form "AIFF" or "AIFC" whose COMM chunk holds the channels,
// the count of sample frames, the sample size and the sample rate as an 80-bit extended number;
// AIFF-C adds the compression type. The SSND chunk holds the sound.
#include <array>
#include <cmath>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/iff_chunks.h"
#include "properties/source_bytes.h"

namespace murvane {
namespace {

constexpr long long kFormHeaderSize = 12;
constexpr std::size_t kCommSize = 18;
constexpr std::size_t kCommCompressedSize = 22;
constexpr long long kSsndFields = 8;  // offset and block size before the sound
constexpr int kExtendedBias = 16383;
constexpr int kMantissaBits = 63;

// The compression types of AIFF-C that store samples as they are.
constexpr std::string_view kUncompressed[] = {"NONE", "sowt", "twos", "raw ", "in24",
                                              "in32", "fl32", "fl64", "FL32", "FL64"};

// An IEEE 754 80-bit extended number (sign, 15-bit exponent, 64-bit mantissa with its integer
// bit) as a sample rate; 0 when it is negative or no rate.
int ExtendedToRate(std::span<const unsigned char> bytes) {
    if (bytes[0] & 0x80) return 0;
    const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
    const double mantissa = static_cast<double>(BigEndian(bytes.subspan(2, 8)));
    const double rate = std::ldexp(mantissa, exponent - kExtendedBias - kMantissaBits);
    return std::isfinite(rate) && rate >= 1 && rate <= 10'000'000 ? static_cast<int>(rate + 0.5)
                                                                  : 0;
}

struct Comm {
    int channels = 0;
    std::uint64_t frames = 0;
    int bits = 0;
    int sampleRate = 0;
    bool uncompressed = true;
};

std::optional<Comm> ReadComm(ByteSource& source, const IffChunk& chunk, bool compressed) {
    std::array<unsigned char, kCommCompressedSize> bytes{};
    const std::size_t length = compressed ? kCommCompressedSize : kCommSize;
    if (chunk.size < static_cast<long long>(length) ||
        !ReadAt(source, chunk.bodyStart, std::span(bytes).first(length))) {
        return std::nullopt;
    }
    const std::span<const unsigned char> c = bytes;
    Comm comm{static_cast<int>(BigEndian(c.subspan(0, 2))), BigEndian(c.subspan(2, 4)),
              static_cast<int>(BigEndian(c.subspan(6, 2))), ExtendedToRate(c.subspan(8, 10))};
    if (compressed) {
        comm.uncompressed = false;
        for (const std::string_view type : kUncompressed)
            comm.uncompressed |= HasMagic(c, 18, type);
    }
    return comm;
}

}  // namespace

std::optional<AudioProperties> ReadAiffProperties(ByteSource& source) {
    std::array<unsigned char, kFormHeaderSize> form{};
    if (!ReadAt(source, 0, form) || !HasMagic(form, 0, "FORM")) return std::nullopt;
    const bool compressed = HasMagic(form, 8, "AIFC");
    if (!compressed && !HasMagic(form, 8, "AIFF")) return std::nullopt;
    std::optional<Comm> comm;
    long long soundBytes = -1;
    WalkChunks(source, kFormHeaderSize, source.Size(), SizeOrder::BigEndian,
               [&](const IffChunk& chunk) {
                   if (HasMagic(chunk.id, 0, "COMM") && !comm)
                       comm = ReadComm(source, chunk, compressed);
                   if (HasMagic(chunk.id, 0, "SSND") && soundBytes < 0)
                       soundBytes = std::max(0LL, chunk.size - kSsndFields);
                   return !comm || soundBytes < 0;
               });
    if (!comm) return std::nullopt;
    AudioProperties properties;
    properties.format = AudioFormat::Aiff;
    properties.lossless = comm->uncompressed;
    properties.channels = FieldOrZero(static_cast<std::uint64_t>(comm->channels), 255);
    properties.sampleRate = comm->sampleRate;
    properties.durationMs = DurationMs(comm->frames, static_cast<std::uint64_t>(comm->sampleRate));
    if (properties.lossless) {
        properties.bitsPerSample = FieldOrZero(static_cast<std::uint64_t>(comm->bits), 64);
        properties.bitrateKbps =
            KbpsOfBitsPerSecond(static_cast<std::uint64_t>(properties.sampleRate) *
                                static_cast<std::uint64_t>(properties.channels) *
                                static_cast<std::uint64_t>(properties.bitsPerSample));
    } else if (soundBytes > 0) {
        properties.bitrateKbps = BitrateKbps(soundBytes, properties.durationMs);
    }
    return properties;
}

}  // namespace murvane
