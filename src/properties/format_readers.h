// One reader per kind of file. Each reads `source` from its start, and gives none when the bytes
// do not hold that kind's headers; the figures it cannot find stay 0.
#pragma once

#include <optional>

#include "platform/byte_source.h"
#include "properties/audio_properties.h"

namespace murvane {

std::optional<AudioProperties> ReadMp3Properties(ByteSource& source);
std::optional<AudioProperties> ReadWmaProperties(ByteSource& source);
std::optional<AudioProperties> ReadFlacProperties(ByteSource& source);
// Vorbis or Opus, whichever the first packet announces.
std::optional<AudioProperties> ReadOggProperties(ByteSource& source);
// AAC or ALAC, whichever the first sound track's sample description holds.
std::optional<AudioProperties> ReadMp4Properties(ByteSource& source);
std::optional<AudioProperties> ReadApeProperties(ByteSource& source);
std::optional<AudioProperties> ReadWavPackProperties(ByteSource& source);
std::optional<AudioProperties> ReadWavProperties(ByteSource& source);
std::optional<AudioProperties> ReadAiffProperties(ByteSource& source);

}  // namespace murvane
