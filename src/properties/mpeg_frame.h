// The four-byte header of an MPEG audio frame (ISO/IEC 11172-3 and 13818-3, with the MPEG 2.5
// extension): MPEG 1, 2 and 2.5, layers I, II and III.
#pragma once

#include <cstdint>
#include <optional>

namespace murvane {

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

struct MpegFrame {
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 3;
    int bitrateKbps = 0;  // 0: free format, the size is measured from the next frame
    int sampleRate = 0;
    bool padded = false;
    bool mono = false;
    int samplesPerFrame = 0;

    // The frame's size in bytes for a bitrate (its own, or one measured for free format).
    long long SizeAt(int kbps) const;
    long long Size() const { return SizeAt(bitrateKbps); }
    // The bitrate of a free-format frame `size` bytes long, padding included.
    int BitrateOfSize(long long size) const;
    // Whether `next` can follow this frame in one stream.
    bool SameStream(const MpegFrame& next) const;
};

// None when the bits are no frame header: no sync, a reserved version, layer, sample rate or
// emphasis, or the bitrate index that means "bad".
std::optional<MpegFrame> ParseMpegFrame(std::uint32_t header);

}  // namespace murvane
