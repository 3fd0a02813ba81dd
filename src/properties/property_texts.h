// The texts of the detail list's columns for a file's audio properties: 格式, 码率 and 时长. A
// file whose properties could not be read shows empty cells.
#pragma once

#include "properties/audio_properties.h"
#include "text/text.h"

namespace murvane {

// The format's name, and for a lossless file whose bits and sample rate are known, both:
// "MP3", "AAC", "FLAC 16/44.1", "ALAC 24/96", "WAV 16/22.05".
Text FormatColumnText(const AudioProperties& properties);

// "无损" for a lossless file; else the bitrate in kbps, "320k", or "VBR 245k" for a variable
// one; empty when it is not known.
Text BitrateColumnText(const AudioProperties& properties);

// Minutes and seconds, each with at least two digits: "04:12"; the seconds are whole ones,
// rounded down as the WMA tag's duration is.
Text DurationColumnText(const AudioProperties& properties);

// The name alone: "MP3", "WMA", "FLAC", "Vorbis", "Opus", "AAC", "ALAC", "APE", "WavPack", "WAV",
// "AIFF", and "未知" for Unknown.
Text FormatName(AudioFormat format);

}  // namespace murvane
