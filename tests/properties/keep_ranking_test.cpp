#include "properties/keep_ranking.h"

#include <gtest/gtest.h>

#include <vector>

namespace murvane {
namespace {

AudioProperties Lossy(int kbps, long long ms = 240'000) {
    AudioProperties p;
    p.format = AudioFormat::Mp3;
    p.bitrateKbps = kbps;
    p.sampleRate = 44100;
    p.channels = 2;
    p.durationMs = ms;
    return p;
}

AudioProperties Lossless(int bits, int rate, long long ms = 240'000, int kbps = 800) {
    AudioProperties p;
    p.format = AudioFormat::Flac;
    p.lossless = true;
    p.bitsPerSample = bits;
    p.sampleRate = rate;
    p.bitrateKbps = kbps;
    p.channels = 2;
    p.durationMs = ms;
    return p;
}

KeepCandidate Copy(std::optional<AudioProperties> properties, long long size = 5'000'000,
                   std::size_t order = 0) {
    return {properties, size, order};
}

// Each case: `better` must rank before `worse`, and only the step named decides between them
// (every step before it is a tie).
TEST(KeepRankingTest, EachStepOfTheOrderDecides) {
    const struct {
        const char* step;
        KeepCandidate better;
        KeepCandidate worse;
    } cases[] = {
        // Read, if with no figures (a stream with no duration or bitrate): still before a
        // larger file that could not be read.
        {"properties read", Copy(Lossy(0, 0), 1), Copy(std::nullopt, 90'000'000)},
        {"lossless before lossy", Copy(Lossless(16, 44100, 240'000, 400)), Copy(Lossy(320))},
        {"lossless even when shorter and smaller", Copy(Lossless(16, 22050, 100'000), 1),
         Copy(Lossy(320, 300'000), 9'000'000)},
        {"higher bitrate", Copy(Lossy(320), 1), Copy(Lossy(256), 9'000'000)},
        {"more bits, lossless", Copy(Lossless(24, 44100, 240'000, 700)),
         Copy(Lossless(16, 96000, 240'000, 1400))},
        {"higher sample rate, lossless", Copy(Lossless(16, 48000, 240'000, 600)),
         Copy(Lossless(16, 44100, 240'000, 900))},
        {"longer duration", Copy(Lossy(256, 241'000), 1), Copy(Lossy(256, 240'000), 9'000'000)},
        {"larger file", Copy(Lossy(256), 5'000'001, 9), Copy(Lossy(256), 5'000'000, 0)},
        {"met first", Copy(Lossy(256), 5'000'000, 3), Copy(Lossy(256), 5'000'000, 4)},
        {"met first, neither read", Copy(std::nullopt, 10, 0), Copy(std::nullopt, 10, 1)},
        {"larger file, neither read", Copy(std::nullopt, 11, 1), Copy(std::nullopt, 10, 0)},
        // A few milliseconds of encoder padding are no longer duration: the file size decides.
        {"same second, larger file", Copy(Lossy(256, 240'001), 5'000'001),
         Copy(Lossy(256, 240'999), 5'000'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_TRUE(KeepsBefore(c.better, c.worse));
        EXPECT_FALSE(KeepsBefore(c.worse, c.better));
        const std::vector<KeepCandidate> both = {c.worse, c.better};
        EXPECT_EQ(RankForKeeping(both), (std::vector<std::size_t>{1, 0}));
    }
}

TEST(KeepRankingTest, RanksAGroupFromBestToWorst) {
    const std::vector<KeepCandidate> group = {
        Copy(Lossy(128), 4'000'000, 0), Copy(std::nullopt, 50'000'000, 1),
        Copy(Lossy(320), 9'000'000, 2), Copy(Lossless(16, 44100), 30'000'000, 3),
        Copy(Lossy(320), 9'000'000, 4), Copy(Lossless(24, 96000), 80'000'000, 5),
    };
    EXPECT_EQ(RankForKeeping(group), (std::vector<std::size_t>{5, 3, 2, 4, 0, 1}));
    EXPECT_TRUE(RankForKeeping({}).empty());
}

}  // namespace
}  // namespace murvane
