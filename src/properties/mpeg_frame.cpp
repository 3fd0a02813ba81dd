/*
 * Reads the four-byte header of an MPEG audio frame into an MpegFrame by looking up its bitrate
 * and sample rate in tables indexed by version, layer and field values. ParseMpegFrame rejects
 * reserved values before any lookup, which keeps every index in range. SizeAt and BitrateOfSize
 * work as inverses, so a free-format frame (bitrate 0) can get its bitrate from its measured size.
 * SameStream checks whether a later header fits the same stream.
 */
#include "properties/mpeg_frame.h"

namespace murvane {
namespace {

constexpr std::uint32_t kSyncMask = 0xFFE00000u;
// Rows hold only indices 0 to 14, so rejecting 15 keeps lookups in range; index 0 gives 0, free
// format.
constexpr int kBadBitrateIndex = 15;

// Kilobits a second by bitrate index, per version and layer.
constexpr int kBitrates[2][3][15] = {
    {
        // MPEG 1: layers I, II, III
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    },
    {
        // MPEG 2 and 2.5
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    },
};

// Rows are picked by static_cast<int>(version), so they must stay in the enum's order: Mpeg1,
// Mpeg2, Mpeg25.
constexpr int kSampleRates[3][3] = {
    {44100, 48000, 32000},  // MPEG 1
    {22050, 24000, 16000},  // MPEG 2
    {11025, 12000, 8000},   // MPEG 2.5
};

// Layer I counts its frame in four-byte slots; the others in bytes.
constexpr int kLayer1SlotSize = 4;

}  // namespace

long long MpegFrame::SizeAt(int kbps) const {
    const long long bitsPerSecond = static_cast<long long>(kbps) * 1000;
    if (layer == 1) {
        // For example, 384 kbps at 48000 Hz gives 12 * 384000 / 48000 = 96 slots, or 384 bytes.
        return (12 * bitsPerSecond / sampleRate + (padded ? 1 : 0)) * kLayer1SlotSize;
    }
    // Multiplying before dividing keeps precision, and the result rounds down: MPEG 1 layer III at
    // 128 kbps and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 when padded.
    return samplesPerFrame / 8 * bitsPerSecond / sampleRate + (padded ? 1 : 0);
}

int MpegFrame::BitrateOfSize(long long size) const {
    const long long unpadded = size - (padded ? (layer == 1 ? kLayer1SlotSize : 1) : 0);
    const long long bytesPerFrame = layer == 1 ? 48 : samplesPerFrame / 8;
    // A size of 0, which means no next frame was found, or any size no bigger than the padding,
    // gives 0.
    if (unpadded <= 0) return 0;
    // Rounded to the kilobit: the sizes were rounded down from it.
    const long long kbps =
        (unpadded * sampleRate + bytesPerFrame * 1000 - 1) / (bytesPerFrame * 1000);
    // For example, 417 bytes at 44100 Hz gives (18,389,700 + 143,999) / 144,000 = 128 kbps.
    return static_cast<int>(kbps);
}

bool MpegFrame::SameStream(const MpegFrame& next) const {
    // Bitrate, padding and channels may change from frame to frame; a free-format frame only
    // matches another free-format one.
    return next.version == version && next.layer == layer && next.sampleRate == sampleRate &&
           (next.bitrateKbps == 0) == (bitrateKbps == 0);
}

std::optional<MpegFrame> ParseMpegFrame(std::uint32_t header) {
    if ((header & kSyncMask) != kSyncMask) return std::nullopt;
    const unsigned versionBits = header >> 19 & 3;
    const unsigned layerBits = header >> 17 & 3;
    const unsigned bitrateIndex = header >> 12 & 15;
    const unsigned rateIndex = header >> 10 & 3;
    const unsigned emphasis = header & 3;
    // Version bits 1, layer bits 0, rate index 3 and emphasis 2 are reserved values.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == kBadBitrateIndex || rateIndex == 3 ||
        emphasis == 2) {
        return std::nullopt;
    }
    MpegFrame frame;
    frame.version = versionBits == 3   ? MpegVersion::Mpeg1
                    : versionBits == 2 ? MpegVersion::Mpeg2
                                       : MpegVersion::Mpeg25;
    // Layer bits 3, 2 and 1 stand for layers I, II and III.
    frame.layer = 4 - static_cast<int>(layerBits);
    const int table = frame.version == MpegVersion::Mpeg1 ? 0 : 1;
    frame.bitrateKbps = kBitrates[table][frame.layer - 1][bitrateIndex];
    frame.sampleRate = kSampleRates[static_cast<int>(frame.version)][rateIndex];
    frame.padded = header >> 9 & 1;
    frame.mono = (header >> 6 & 3) == 3;
    frame.samplesPerFrame = frame.layer == 1                                          ? 384
                            : frame.layer == 2 || frame.version == MpegVersion::Mpeg1 ? 1152
                                                                                      : 576;
    return frame;
}

}  // namespace murvane
