/*
 * Turns AudioProperties into the texts for the format, bitrate and duration columns. Lossless
 * formats show bit depth and kilohertz instead of a bitrate.
 */
#include "properties/property_texts.h"

#include "tags/asf_reader.h"

namespace murvane {
namespace {

// Kilohertz with the decimals a rate needs: 44100 gives "44.1", 8000 gives "8".
Text KilohertzText(int sampleRate) {
    Text text = NumberText(sampleRate / 1000);
    // Adding 1000 and dropping the first digit pads the remainder to three digits: 22050 gives
    // "050", trimmed to "05", so the text is "22.05".
    Text decimals = NumberText(1000 + sampleRate % 1000).substr(1);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    return decimals.empty() ? text : text + "." + decimals;
}

}  // namespace

Text FormatName(AudioFormat format) {
    switch (format) {
        case AudioFormat::Mp3:
            return "MP3";
        case AudioFormat::Wma:
            return "WMA";
        case AudioFormat::Flac:
            return "FLAC";
        case AudioFormat::Vorbis:
            return "Vorbis";
        case AudioFormat::Opus:
            return "Opus";
        case AudioFormat::Aac:
            return "AAC";
        case AudioFormat::Alac:
            return "ALAC";
        case AudioFormat::Ape:
            return "APE";
        case AudioFormat::WavPack:
            return "WavPack";
        case AudioFormat::Wav:
            return "WAV";
        case AudioFormat::Aiff:
            return "AIFF";
        case AudioFormat::Unknown:
            break;
    }
    // Unknown, and any value outside the cases, gets a fixed text.
    return "未知";
}

Text FormatColumnText(const AudioProperties& properties) {
    const Text name = FormatName(properties.format);
    // The depth and rate are shown only when both are known, as in "FLAC 16/44.1".
    if (!properties.lossless || properties.bitsPerSample <= 0 || properties.sampleRate <= 0) {
        return name;
    }
    return name + " " + NumberText(properties.bitsPerSample) + "/" +
           KilohertzText(properties.sampleRate);
}

Text BitrateColumnText(const AudioProperties& properties) {
    // Lossless formats show a fixed text even when a bitrate is known; an unknown bitrate shows as
    // empty.
    if (properties.lossless) return "无损";
    if (properties.bitrateKbps <= 0) return "";
    const Text rate = NumberText(properties.bitrateKbps) + "k";
    return properties.vbr ? "VBR " + rate : rate;
}

Text DurationColumnText(const AudioProperties& properties) {
    // Integer division drops the milliseconds: 61,999 ms shows as 61 seconds.
    return FormatDuration(properties.durationMs / 1000);
}

}  // namespace murvane
