/*
 * Checks the three column texts built from AudioProperties. The format column gives the format
 * name, plus bit depth and sample rate in kHz for lossless files. The bitrate column gives kbps
 * with a VBR prefix, or one fixed text for lossless. The duration column gives minutes and
 * seconds.
 */
#include "properties/property_texts.h"

#include <gtest/gtest.h>

namespace murvane {
namespace {

// Holds the sample rate at 44100, so each lossy case differs only in format, bitrate and the VBR
// flag.
AudioProperties Lossy(AudioFormat format, int kbps, bool vbr = false) {
    AudioProperties p;
    p.format = format;
    p.bitrateKbps = kbps;
    p.vbr = vbr;
    p.sampleRate = 44100;
    return p;
}

// Fixes the bitrate at 900, so lossless cases differ only in format, depth and rate. The rate
// shows in kHz with trailing zeros dropped: 22050 gives 22.05 and 96000 gives 96.
AudioProperties Lossless(AudioFormat format, int bits, int rate) {
    AudioProperties p;
    p.format = format;
    p.lossless = true;
    p.bitsPerSample = bits;
    p.sampleRate = rate;
    p.bitrateKbps = 900;
    return p;
}

TEST(PropertyTextsTest, FormatColumn) {
    const struct {
        AudioProperties properties;
        Text text;
    } cases[] = {
        {Lossy(AudioFormat::Mp3, 320), "MP3"},
        {Lossy(AudioFormat::Aac, 256), "AAC"},
        {Lossy(AudioFormat::Vorbis, 160), "Vorbis"},
        {Lossless(AudioFormat::Flac, 16, 44100), "FLAC 16/44.1"},
        {Lossless(AudioFormat::Alac, 24, 96000), "ALAC 24/96"},
        {Lossless(AudioFormat::Wav, 16, 44100), "WAV 16/44.1"},
        {Lossless(AudioFormat::Ape, 16, 22050), "APE 16/22.05"},
        {Lossless(AudioFormat::WavPack, 32, 11025), "WavPack 32/11.025"},
        {Lossless(AudioFormat::Aiff, 24, 192000), "AIFF 24/192"},
        {Lossless(AudioFormat::Wma, 24, 88200), "WMA 24/88.2"},
        // Lossless with a figure missing: the name alone, never "FLAC 0/44.1".
        {Lossless(AudioFormat::Flac, 0, 44100), "FLAC"},
        {Lossless(AudioFormat::Flac, 16, 0), "FLAC"},
        {Lossless(AudioFormat::Unknown, 16, 8000), "未知 16/8"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatColumnText(c.properties), c.text);
}

// A zero bitrate leaves the cell empty even with VBR set, and any lossless set shows one fixed
// text in place of a figure.
TEST(PropertyTextsTest, BitrateColumn) {
    const struct {
        AudioProperties properties;
        Text text;
    } cases[] = {
        {Lossy(AudioFormat::Mp3, 320), "320k"},
        {Lossy(AudioFormat::Mp3, 245, true), "VBR 245k"},
        {Lossy(AudioFormat::Opus, 8, true), "VBR 8k"},
        {Lossy(AudioFormat::Mp3, 0), ""},
        {Lossy(AudioFormat::Mp3, 0, true), ""},
        {Lossless(AudioFormat::Flac, 16, 44100), "无损"},
    };
    for (const auto& c : cases) EXPECT_EQ(BitrateColumnText(c.properties), c.text);
}

// Milliseconds are floored to whole seconds before the split, so 252999 ms is 252 s, which is 4
// min 12 s. Minutes never carry into hours (6000000 ms shows 100:00), and a negative value shows
// as zero.
TEST(PropertyTextsTest, DurationColumnRoundsDownToTheSecond) {
    const struct {
        long long ms;
        Text text;
    } cases[] = {
        {0, "00:00"},      {999, "00:00"},    {1000, "00:01"},       {252'999, "04:12"},
        {59'999, "00:59"}, {60'000, "01:00"}, {6'000'000, "100:00"}, {-5, "00:00"},
    };
    for (const auto& c : cases) {
        AudioProperties p;
        p.durationMs = c.ms;
        EXPECT_EQ(DurationColumnText(p), c.text) << c.ms;
    }
}

}  // namespace
}  // namespace murvane
