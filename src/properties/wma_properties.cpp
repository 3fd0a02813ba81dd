// ASF (Windows Media): the File Properties Object for the duration and the Stream Properties
// Object of the first audio stream, whose type-specific data is a WAVEFORMATEX (ASF standard,
// sections 3.2 and 3.3).
#include <algorithm>
#include <array>
#include <vector>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/source_bytes.h"

namespace murvane {
namespace {

using Guid = std::array<unsigned char, 16>;

// Identifiers in the byte order in which ASF stores them.
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFilePropertiesObject = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                        0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamPropertiesObject = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                          0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kAudioMedia = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                              0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

constexpr long long kObjectHeaderSize = 24;  // identifier and size
constexpr long long kHeaderObjectSize = 30;  // and the object count and two reserved bytes
constexpr unsigned kMaxObjects = 4096;
constexpr std::uint64_t kBroadcastFlag = 1;
constexpr unsigned kWmaLosslessCodec = 0x0163;

struct WmaFigures {
    bool sawAudio = false;
    std::uint64_t maxBitrate = 0;  // bits a second
};

// File identifier, file size, creation date and packet count come first (48 bytes including the
// object header), then the play duration and, after the send duration, the preroll.
void ReadFileProperties(std::span<const unsigned char> body, AudioProperties& properties,
                        WmaFigures& figures) {
    if (body.size() < 80) return;
    const std::uint64_t playDuration = LittleEndian(body.subspan(40, 8));  // 100 ns units
    const std::uint64_t prerollMs = LittleEndian(body.subspan(56, 8));
    const std::uint64_t flags = LittleEndian(body.subspan(64, 4));
    figures.maxBitrate = LittleEndian(body.subspan(76, 4));
    // A broadcast file is still being written: its play duration is not known yet.
    if (flags & kBroadcastFlag) return;
    const long long played = DurationMs(playDuration, 10'000'000);
    const long long preroll = prerollMs < static_cast<std::uint64_t>(kMaxDurationMs)
                                  ? static_cast<long long>(prerollMs)
                                  : kMaxDurationMs;
    properties.durationMs = played > preroll ? played - preroll : 0;
}

// Stream type, error correction type, time offset, the type-specific data's length (at 40),
// then 14 bytes more before the data itself.
void ReadStreamProperties(std::span<const unsigned char> body, AudioProperties& properties,
                          WmaFigures& figures) {
    constexpr std::size_t kDataOffset = 54;
    constexpr std::size_t kWaveFormatSize = 16;
    if (figures.sawAudio || body.size() < kDataOffset + kWaveFormatSize ||
        !std::equal(kAudioMedia.begin(), kAudioMedia.end(), body.begin())) {
        return;
    }
    const std::uint64_t length = LittleEndian(body.subspan(40, 4));
    if (length < kWaveFormatSize || length > body.size() - kDataOffset) return;
    const auto format = body.subspan(kDataOffset, kWaveFormatSize);
    figures.sawAudio = true;
    properties.lossless = LittleEndian(format.subspan(0, 2)) == kWmaLosslessCodec;
    properties.channels = FieldOrZero(LittleEndian(format.subspan(2, 2)), 255);
    properties.sampleRate = FieldOrZero(LittleEndian(format.subspan(4, 4)), 10'000'000);
    properties.bitrateKbps = KbpsOfBitsPerSecond(LittleEndian(format.subspan(8, 4)) * 8);
    if (properties.lossless) {
        properties.bitsPerSample = FieldOrZero(LittleEndian(format.subspan(14, 2)), 64);
    }
}

constexpr long long kMaxObjectRead = 4096;

// Reads the object at `start`, whose size has been checked to fit in the header.
void ReadObject(ByteSource& source, long long start, long long size, AudioProperties& properties,
                WmaFigures& figures) {
    Guid id{};
    if (!ReadAt(source, start, id)) return;
    const bool file = id == kFilePropertiesObject;
    if (!file && id != kStreamPropertiesObject) return;
    // The fields needed lie at the start of both objects, so a size past a few kilobytes
    // is read no further.
    source.Seek(start + kObjectHeaderSize, ByteSource::Origin::Start);
    const std::vector<unsigned char> body =
        source.Read(std::min(size, kMaxObjectRead) - kObjectHeaderSize);
    if (file) {
        ReadFileProperties(body, properties, figures);
    } else {
        ReadStreamProperties(body, properties, figures);
    }
}

}  // namespace

std::optional<AudioProperties> ReadWmaProperties(ByteSource& source) {
    std::array<unsigned char, kHeaderObjectSize> header{};
    if (!ReadAt(source, 0, header) ||
        !std::equal(kHeaderObject.begin(), kHeaderObject.end(), header.begin())) {
        return std::nullopt;
    }
    const long long headerEnd = static_cast<long long>(std::min<std::uint64_t>(
        LittleEndian(std::span(header).subspan(16, 8)), static_cast<std::uint64_t>(source.Size())));
    const std::uint64_t count = LittleEndian(std::span(header).subspan(24, 4));
    AudioProperties properties;
    properties.format = AudioFormat::Wma;
    WmaFigures figures;
    long long at = kHeaderObjectSize;
    for (std::uint64_t i = 0; i < count && i < kMaxObjects && at + kObjectHeaderSize <= headerEnd;
         ++i) {
        std::array<unsigned char, 8> sizeBytes{};
        if (!ReadAt(source, at + 16, sizeBytes)) break;
        const std::uint64_t size = LittleEndian(sizeBytes);
        if (size < kObjectHeaderSize || size > static_cast<std::uint64_t>(headerEnd - at)) break;
        ReadObject(source, at, static_cast<long long>(size), properties, figures);
        at += static_cast<long long>(size);
    }
    if (!figures.sawAudio) return std::nullopt;
    if (properties.bitrateKbps == 0)
        properties.bitrateKbps = KbpsOfBitsPerSecond(figures.maxBitrate);
    return properties;
}

}  // namespace murvane
