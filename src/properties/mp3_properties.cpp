// MPEG audio: the first frame after the ID3v2 tags, then the Xing/Info or VBRI header that an
// encoder puts in that frame for the frame count of the stream. Without one, the stream is taken
// for CBR and its duration for what the audio bytes last at the first frame's bitrate.
#include <algorithm>
#include <array>
#include <vector>

#include "properties/audio_figures.h"
#include "properties/format_readers.h"
#include "properties/mpeg_frame.h"
#include "properties/source_bytes.h"
#include "properties/tag_extent.h"

namespace murvane {
namespace {

// How far past the tags the first frame is looked for: junk or padding that the tag's size
// leaves out is seldom longer.
constexpr long long kSyncSearchWindow = 256 * 1024;
constexpr long long kSearchChunk = 16 * 1024;
// A free-format frame is measured up to the next sync within this many bytes: at 640 kbps, the
// highest rate decoders take, a frame of MPEG 2.5 at 8 kHz is 5,760 bytes.
constexpr long long kMaxFreeFrameSize = 8192;
constexpr long long kMinFrameSize = 24;
constexpr long long kFrameHeaderSize = 4;
// The Fraunhofer header sits 32 bytes after the frame header, whatever the channels.
constexpr long long kVbriOffset = kFrameHeaderSize + 32;
constexpr std::uint32_t kXingFramesFlag = 1;
constexpr std::uint32_t kXingBytesFlag = 2;

struct FoundFrame {
    long long offset = 0;
    MpegFrame frame;
    int bitrateKbps = 0;  // the header's, or the one measured for free format
};

std::optional<MpegFrame> FrameAt(ByteSource& source, long long offset) {
    std::array<unsigned char, kFrameHeaderSize> header{};
    if (!ReadAt(source, offset, header)) return std::nullopt;
    return ParseMpegFrame(static_cast<std::uint32_t>(BigEndian(header)));
}

// The size of the free-format frame at `offset`: the distance to the next header of the same
// stream; 0 when none follows near enough.
long long MeasureFreeFrame(ByteSource& source, long long offset, const MpegFrame& frame) {
    if (!source.Seek(offset, ByteSource::Origin::Start)) return 0;
    const std::vector<unsigned char> bytes = source.Read(kMaxFreeFrameSize + kFrameHeaderSize);
    for (std::size_t at = kMinFrameSize; at + kFrameHeaderSize <= bytes.size(); ++at) {
        if (bytes[at] != 0xFF) continue;
        const auto next = ParseMpegFrame(
            static_cast<std::uint32_t>(BigEndian(std::span(bytes).subspan(at, kFrameHeaderSize))));
        if (next && frame.SameStream(*next)) return static_cast<long long>(at);
    }
    return 0;
}

// Whether a frame header at `offset` starts a stream: the frame after it starts where its size
// says, or the audio ends there.
std::optional<FoundFrame> ConfirmedFrame(ByteSource& source, long long offset,
                                         const MpegFrame& frame, long long audioEnd) {
    long long size = frame.Size();
    int kbps = frame.bitrateKbps;
    if (kbps == 0) {
        size = MeasureFreeFrame(source, offset, frame);
        kbps = frame.BitrateOfSize(size);
        if (kbps == 0) return std::nullopt;
    }
    if (size < kMinFrameSize) return std::nullopt;
    if (offset + size < audioEnd) {
        const auto next = FrameAt(source, offset + size);
        if (!next || !frame.SameStream(*next)) return std::nullopt;
    } else if (offset + size > audioEnd) {
        return std::nullopt;
    }
    return FoundFrame{offset, frame, kbps};
}

// Looked for a chunk at a time: the first frame most often starts right after the tags.
std::optional<FoundFrame> FindFirstFrame(ByteSource& source, long long from, long long audioEnd) {
    const long long limit = std::min(from + kSyncSearchWindow, audioEnd);
    for (long long chunk = from; chunk < limit; chunk += kSearchChunk) {
        if (!source.Seek(chunk, ByteSource::Origin::Start)) return std::nullopt;
        // Each chunk reads on by a header's length, so that a header across its end is seen.
        const std::vector<unsigned char> bytes =
            source.Read(std::min(kSearchChunk + kFrameHeaderSize - 1, audioEnd - chunk));
        const auto starts = static_cast<std::size_t>(std::min(kSearchChunk, limit - chunk));
        for (std::size_t at = 0; at < starts && at + kFrameHeaderSize <= bytes.size(); ++at) {
            if (bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) continue;
            const auto frame = ParseMpegFrame(static_cast<std::uint32_t>(
                BigEndian(std::span(bytes).subspan(at, kFrameHeaderSize))));
            if (!frame) continue;
            const long long offset = chunk + static_cast<long long>(at);
            if (auto found = ConfirmedFrame(source, offset, *frame, audioEnd)) return found;
        }
    }
    return std::nullopt;
}

struct VbrHeader {
    std::uint64_t frames = 0;
    std::uint64_t bytes = 0;  // 0 when not given
    bool vbr = false;
};

// Xing (VBR) or Info (CBR), written by lame and most encoders after the side information.
std::optional<VbrHeader> ReadXing(ByteSource& source, const FoundFrame& found) {
    const bool mpeg1 = found.frame.version == MpegVersion::Mpeg1;
    const long long sideInfo = mpeg1 ? (found.frame.mono ? 17 : 32) : (found.frame.mono ? 9 : 17);
    std::array<unsigned char, 16> bytes{};
    if (!ReadAt(source, found.offset + kFrameHeaderSize + sideInfo, bytes)) return std::nullopt;
    const bool xing = HasMagic(bytes, 0, "Xing");
    if (!xing && !HasMagic(bytes, 0, "Info")) return std::nullopt;
    const auto flags = static_cast<std::uint32_t>(BigEndian(std::span(bytes).subspan(4, 4)));
    if (!(flags & kXingFramesFlag)) return std::nullopt;
    VbrHeader header{BigEndian(std::span(bytes).subspan(8, 4)), 0, xing};
    if (flags & kXingBytesFlag) header.bytes = BigEndian(std::span(bytes).subspan(12, 4));
    return header;
}

// VBRI: "VBRI", version, delay, quality, then the stream's bytes and frames.
std::optional<VbrHeader> ReadVbri(ByteSource& source, const FoundFrame& found) {
    std::array<unsigned char, 18> bytes{};
    if (!ReadAt(source, found.offset + kVbriOffset, bytes) || !HasMagic(bytes, 0, "VBRI")) {
        return std::nullopt;
    }
    return VbrHeader{BigEndian(std::span(bytes).subspan(14, 4)),
                     BigEndian(std::span(bytes).subspan(10, 4)), true};
}

void FillFromHeader(const VbrHeader& header, const FoundFrame& found, long long audioBytes,
                    AudioProperties& properties) {
    properties.durationMs =
        DurationMs(header.frames * static_cast<std::uint64_t>(found.frame.samplesPerFrame),
                   static_cast<std::uint64_t>(found.frame.sampleRate));
    properties.vbr = header.vbr;
    if (!header.vbr) {
        properties.bitrateKbps = found.bitrateKbps;
        return;
    }
    const long long bytes =
        header.bytes > 0 && header.bytes <= static_cast<std::uint64_t>(audioBytes)
            ? static_cast<long long>(header.bytes)
            : audioBytes;
    properties.bitrateKbps = BitrateKbps(bytes, properties.durationMs);
}

}  // namespace

std::optional<AudioProperties> ReadMp3Properties(ByteSource& source) {
    const long long audioStart = Id3v2TagsEnd(source);
    const long long audioEnd = TrailingTagsStart(source);
    if (audioStart >= audioEnd) return std::nullopt;
    const auto found = FindFirstFrame(source, audioStart, audioEnd);
    if (!found) return std::nullopt;

    AudioProperties properties;
    properties.format = AudioFormat::Mp3;
    properties.sampleRate = found->frame.sampleRate;
    properties.channels = found->frame.mono ? 1 : 2;
    const long long audioBytes = audioEnd - found->offset;
    auto header = ReadXing(source, *found);
    if (!header) header = ReadVbri(source, *found);
    if (header && header->frames > 0) {
        FillFromHeader(*header, *found, audioBytes, properties);
    } else {
        properties.bitrateKbps = found->bitrateKbps;
        properties.durationMs = DurationMs(static_cast<std::uint64_t>(audioBytes),
                                           static_cast<std::uint64_t>(found->bitrateKbps) * 125);
    }
    return properties;
}

}  // namespace murvane
