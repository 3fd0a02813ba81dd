// The files made by tests/data/make_property_files.sh, read as the group view reads them, against
// what ffprobe reported for each (expected.tsv, made by the same script).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_source.h"
#include "properties/audio_properties.h"

namespace murvane {
namespace {

const std::string kDir = MURVANE_TEST_DATA "/properties/";

// One line of expected.tsv; "N/A" where ffprobe had no figure.
struct Probed {
    std::string file;
    double durationSeconds = 0;
    std::string streamBitrate;
    std::string fileBitrate;
    int sampleRate = 0;
    int channels = 0;
    std::string bits;
};

std::vector<Probed> ReadExpected() {
    std::ifstream in(kDir + "expected.tsv");
    std::vector<Probed> rows;
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Probed row;
        fields >> row.file >> row.durationSeconds >> row.streamBitrate >> row.fileBitrate >>
            row.sampleRate >> row.channels >> row.bits;
        rows.push_back(row);
    }
    return rows;
}

// What ffprobe does not say: the format and whether it is lossless or VBR.
struct Kind {
    AudioFormat format;
    bool lossless;
    bool vbr;
};

const std::map<std::string, Kind> kKinds = {
    {"cbr_info.mp3", {AudioFormat::Mp3, false, false}},
    {"cbr_no_header_id3v1.mp3", {AudioFormat::Mp3, false, false}},
    {"free_format.mp3", {AudioFormat::Mp3, false, false}},
    {"garbage_false_sync.mp3", {AudioFormat::Mp3, false, false}},
    {"id3v2_1mb_padding.mp3", {AudioFormat::Mp3, false, true}},
    {"layer2.mp3", {AudioFormat::Mp3, false, false}},
    {"vbr_xing.mp3", {AudioFormat::Mp3, false, true}},
    {"vbri.mp3", {AudioFormat::Mp3, false, true}},
    {"wmav2.wma", {AudioFormat::Wma, false, false}},
    {"flac16.flac", {AudioFormat::Flac, true, false}},
    {"vorbis.ogg", {AudioFormat::Vorbis, false, true}},
    {"opus.opus", {AudioFormat::Opus, false, true}},
    {"aac.m4a", {AudioFormat::Aac, false, false}},
    {"aac_mdat64.m4a", {AudioFormat::Aac, false, false}},
    {"alac24.m4a", {AudioFormat::Alac, true, false}},
    {"wavpack.wv", {AudioFormat::WavPack, true, false}},
    {"extensible24.wav", {AudioFormat::Wav, true, false}},
    {"pcm16.wav", {AudioFormat::Wav, true, false}},
    {"pcm16.aiff", {AudioFormat::Aiff, true, false}},
    {"monkeys_3950.ape", {AudioFormat::Ape, true, false}},
    {"monkeys_3990.ape", {AudioFormat::Ape, true, false}},
};

// The files last two seconds, so the duration is held to a tenth of one: an error of a whole
// second (the wrong clock, samples per frame or sample rate) could hide in a looser bound.
constexpr double kDurationToleranceSeconds = 0.1;
constexpr double kBitrateTolerance = 0.02;

TEST(PropertiesRealFilesTest, EveryFileAgreesWithFfprobe) {
    const std::vector<Probed> rows = ReadExpected();
    ASSERT_EQ(rows.size(), kKinds.size()) << "expected.tsv and this table list other files";
    for (const Probed& row : rows) {
        SCOPED_TRACE(row.file);
        ASSERT_TRUE(kKinds.contains(row.file));
        const Kind& kind = kKinds.at(row.file);
        const auto read = ReadAudioProperties(kDir + row.file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->format, kind.format);
        EXPECT_EQ(read->lossless, kind.lossless);
        EXPECT_EQ(read->vbr, kind.vbr);
        EXPECT_NEAR(static_cast<double>(read->durationMs) / 1000, row.durationSeconds,
                    kDurationToleranceSeconds);
        EXPECT_EQ(read->sampleRate, row.sampleRate);
        EXPECT_EQ(read->channels, row.channels);
        EXPECT_EQ(read->bitsPerSample, row.bits == "N/A" ? 0 : std::stoi(row.bits));
        // ffprobe's stream bitrate is the codec's (declared, or measured over the packets);
        // where it has none (FLAC, Opus, WavPack, APE) only the whole file's is given, tags and
        // headers included, which the script keeps small beside the audio.
        const std::string& probed =
            row.streamBitrate != "N/A" ? row.streamBitrate : row.fileBitrate;
        const double expectedKbps = std::stod(probed) / 1000;
        EXPECT_NEAR(read->bitrateKbps, expectedKbps, expectedKbps * kBitrateTolerance);
    }
}

TEST(PropertiesRealFilesTest, ExtensionChoosesTheReaderInAnyCase) {
    // A FLAC file under an MP3 name is read as MP3, and has no MPEG frames.
    std::ifstream in(kDir + "flac16.flac", std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    const struct {
        const char* name;
        bool read;
    } cases[] = {{"a.flac", true},      {"A.FLAC", true}, {"a.Flac", true}, {"a.mp3", false},
                 {"a.flac.bak", false}, {"flac", false},  {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource source(bytes);
        EXPECT_EQ(ReadAudioProperties(c.name, source).has_value(), c.read);
    }
}

}  // namespace
}  // namespace murvane
