// Ogg Vorbis and Opus: the identification header, the first packet of the first page (Vorbis I
// format, section 4.2.2; RFC 7845, section 5.1), and the granule position of the stream's
// last page, which counts its samples (for Opus, at 48 kHz and with the pre-skip included).
#include <array>
#include <cstdint>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/source_bytes.h"
#include "properties/tag_extent.h"

namespace murvane {
namespace {

constexpr std::size_t kPageHeaderSize = 27;
// The last page with a granule position starts within this many bytes of the end: a page holds
// at most 65,307 bytes, and the stream's last page may be followed by one of another stream.
constexpr long long kTailWindow = 2 * 65536;
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
constexpr int kOpusClock = 48000;

struct FirstPage {
    std::uint32_t serial = 0;
    std::array<unsigned char, 32> packet{};  // the start of the first packet
};

std::optional<FirstPage> ReadFirstPage(ByteSource& source, long long start) {
    std::array<unsigned char, kPageHeaderSize> header{};
    if (!ReadAt(source, start, header) || !HasMagic(header, 0, "OggS") || header[4] != 0) {
        return std::nullopt;
    }
    FirstPage page;
    page.serial = static_cast<std::uint32_t>(LittleEndian(std::span(header).subspan(14, 4)));
    // The segment table, one byte per segment, comes between the header and the packet.
    const long long packetStart = start + static_cast<long long>(kPageHeaderSize) + header[26];
    if (!ReadAt(source, packetStart, std::span(page.packet).first(19))) return std::nullopt;
    ReadAt(source, packetStart, page.packet);  // a Vorbis header is longer: 30 bytes
    return page;
}

// The granule position of the last page of stream `serial`, or none.
std::optional<std::uint64_t> LastGranule(ByteSource& source, std::uint32_t serial) {
    const Tail tail = ReadTail(source, kTailWindow);
    const std::span<const unsigned char> bytes = tail.bytes;
    for (std::size_t at = bytes.size() >= kPageHeaderSize ? bytes.size() - kPageHeaderSize + 1 : 0;
         at-- > 0;) {
        if (!HasMagic(bytes, at, "OggS") || bytes[at + 4] != 0) continue;
        const std::uint64_t granule = LittleEndian(bytes.subspan(at + 6, 8));
        if (granule != kNoGranule && LittleEndian(bytes.subspan(at + 14, 4)) == serial) {
            return granule;
        }
    }
    return std::nullopt;
}

// Version, channels, sample rate, then the maximum, nominal and minimum bitrates, each a signed
// 32-bit number that is not set when 0 or less.
void ReadVorbisHeader(std::span<const unsigned char> packet, AudioProperties& properties) {
    properties.format = AudioFormat::Vorbis;
    properties.channels = packet[11];
    properties.sampleRate = FieldOrZero(LittleEndian(packet.subspan(12, 4)), 10'000'000);
    const auto bitrateAt = [&](std::size_t at) {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(LittleEndian(packet.subspan(at, 4))));
    };
    const std::int32_t maximum = bitrateAt(16);
    const std::int32_t nominal = bitrateAt(20);
    const std::int32_t minimum = bitrateAt(24);
    if (nominal > 0)
        properties.bitrateKbps = KbpsOfBitsPerSecond(static_cast<std::uint64_t>(nominal));
    properties.vbr = !(nominal > 0 && maximum == nominal && minimum == nominal);
}

}  // namespace

std::optional<AudioProperties> ReadOggProperties(ByteSource& source) {
    const long long start = Id3v2TagsEnd(source);
    const auto page = ReadFirstPage(source, start);
    if (!page) return std::nullopt;
    const std::span<const unsigned char> packet = page->packet;
    AudioProperties properties;
    const bool opus = HasMagic(packet, 0, "OpusHead");
    if (opus) {
        properties.format = AudioFormat::Opus;
        properties.channels = packet[9];
        properties.sampleRate = kOpusClock;  // Opus always decodes at 48 kHz
        properties.vbr = true;
    } else if (HasMagic(packet, 0, "\x01vorbis")) {
        ReadVorbisHeader(packet, properties);
    } else {
        return std::nullopt;
    }
    if (const auto granule = LastGranule(source, page->serial)) {
        std::uint64_t samples = *granule;
        if (opus) {
            const std::uint64_t preSkip = LittleEndian(packet.subspan(10, 2));
            samples = samples > preSkip ? samples - preSkip : 0;
        }
        properties.durationMs =
            DurationMs(samples, static_cast<std::uint64_t>(properties.sampleRate));
    }
    if (properties.bitrateKbps == 0) {
        properties.bitrateKbps =
            BitrateKbps(TrailingTagsStart(source) - start, properties.durationMs);
    }
    return properties;
}

}  // namespace murvane
