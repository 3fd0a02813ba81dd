// Hand-made bytes for what the real files do not show: the rarer layouts, and the sizes, counts
// and clocks of damaged or hostile files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/memory_source.h"
#include "properties/audio_figures.h"
#include "properties/audio_properties.h"
#include "support/bytes.h"

namespace murvane {
namespace {

using testing::AsBytes;
using testing::ByteBuilder;
using testing::Hex;

// Wraps the hand-made bytes in an in-memory source, so each case is read without touching the
// disk; the name is passed through as given, and the cases pick names such as x.m4a and x.mp3 to
// go with their bytes.
std::optional<AudioProperties> Read(const Text& name, const std::string& bytes) {
    MemorySource source(AsBytes(bytes));
    return ReadAudioProperties(name, source);
}

// Duration and bitrate are held to both a floor of zero and their ceilings; the other figures are
// only checked for being non-negative.
void ExpectSane(const AudioProperties& p) {
    EXPECT_GE(p.durationMs, 0);
    EXPECT_LE(p.durationMs, kMaxDurationMs);
    EXPECT_GE(p.bitrateKbps, 0);
    EXPECT_LE(p.bitrateKbps, kMaxBitrateKbps);
    EXPECT_GE(p.sampleRate, 0);
    EXPECT_GE(p.channels, 0);
    EXPECT_GE(p.bitsPerSample, 0);
}

// The 4-byte big-endian size counts the atom's own 8-byte header as well as the body, so an empty
// body gives a size of 8.
std::string Atom(std::string_view type, const std::string& body) {
    return ByteBuilder().BigEndian(8 + body.size(), 4).Raw(type).Raw(body).Bytes();
}

// mvhd or mdhd of version 1: 64-bit times and duration.
std::string WideClock(std::string_view type, std::uint64_t timescale, std::uint64_t duration) {
    // Body of 36 bytes: version 1 with three zero flag bytes, 16 zero bytes for the two 64-bit
    // times, the 4-byte timescale, the 8-byte duration, and 4 trailing zero bytes.
    return Atom(type, ByteBuilder()
                          .Raw(Hex("01 000000"))
                          .Zeros(16)
                          .BigEndian(timescale, 4)
                          .BigEndian(duration, 8)
                          .Zeros(4)
                          .Bytes());
}

// The sample rate is written as 16.16 fixed point in 4 bytes: 48000 << 16 is 3,145,728,000, which
// still fits.
std::string Mp4aEntry(int channels, int rate, const std::string& children) {
    return Atom("mp4a", ByteBuilder()
                            .Zeros(6)
                            .BigEndian(1, 2)
                            .Zeros(8)
                            .BigEndian(channels, 2)
                            .BigEndian(16, 2)
                            .Zeros(4)
                            .BigEndian(static_cast<std::uint64_t>(rate) << 16, 4)
                            .Raw(children)
                            .Bytes());
}

// The stsd body is 4 zero bytes of version and flags, then an entry count of 1, then the one
// entry; mdhd and minf sit side by side inside mdia.
std::string Movie(const std::string& mdhd, const std::string& entry) {
    const std::string stsd =
        Atom("stsd", ByteBuilder().Zeros(4).BigEndian(1, 4).Raw(entry).Bytes());
    const std::string stbl = Atom("stbl", stsd);
    return Atom("moov", Atom("trak", Atom("mdia", mdhd + Atom("minf", stbl))));
}

TEST(PropertiesDamagedFilesTest, Mp4WithVersion1ClocksAndA64BitDuration) {
    // 2^33 units at 48 kHz: a duration only the 64-bit field can hold (49.7 hours).
    const std::uint64_t units = std::uint64_t{1} << 33;
    // mvhd claims 5 ms while mdhd claims 2^33 units at 48 kHz; the expected duration follows mdhd.
    const std::string file = Atom("ftyp", "M4A ") + WideClock("mvhd", 1000, 5) +
                             Movie(WideClock("mdhd", 48000, units), Mp4aEntry(2, 48000, "")) +
                             Atom("mdat", std::string(1000, '\0'));
    const auto p = Read("x.m4a", file);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->format, AudioFormat::Aac);
    // 8,589,934,592 / 48 gives .67, and the expected figure is rounded up, not truncated.
    EXPECT_EQ(p->durationMs, 178'956'971);  // 178,956,970.67 ms
    EXPECT_EQ(p->channels, 2);
    EXPECT_EQ(p->sampleRate, 48000);
}

TEST(PropertiesDamagedFilesTest, Mp4OfHostileSizes) {
    const std::string entry = Mp4aEntry(2, 44100, "");
    // 132,300 units at 44,100 per second is the 3000 ms that each readable case must give.
    const std::string mdhd = WideClock("mdhd", 44100, 44100 * 3);
    // read says whether the case must give figures at all; the third case uses a size of 1, which
    // announces a 64-bit size after the type.
    const struct {
        const char* what;
        std::string bytes;
        bool read;
    } cases[] = {
        {"moov of size 0 runs to the end",
         ByteBuilder().BigEndian(0, 4).Raw("moov").Raw(Movie(mdhd, entry).substr(8)).Bytes(), true},
        {"an atom larger than its parent is cut at the parent's end",
         Movie(mdhd, entry) + ByteBuilder().BigEndian(0xFFFFFFF0, 4).Raw("mdat").Bytes(), true},
        {"a 64-bit size past the file",
         ByteBuilder().BigEndian(1, 4).Raw("mdat").BigEndian(~0ull, 8).Bytes() + Movie(mdhd, entry),
         false},
        {"a size smaller than the header", ByteBuilder().BigEndian(4, 4).Raw("moov").Bytes(),
         false},
        {"a sample entry that claims more than stsd",
         Movie(mdhd, Atom("mp4a", "").substr(0, 4) + "mp4a"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ASSERT_EQ stops at the first case whose outcome differs, and SCOPED_TRACE names that
        // case in the failure.
        const auto p = Read("x.m4a", c.bytes);
        ASSERT_EQ(p.has_value(), c.read);
        if (p) {
            EXPECT_EQ(p->durationMs, 3000);
            ExpectSane(*p);
        }
    }
}

TEST(PropertiesDamagedFilesTest, Mp4NestedBeyondAnyRealDepthEnds) {
    // Each wrapping adds 8 bytes of header, so the mdhd ends up 5000 trak levels below moov; the
    // expectation is that no figures come back at all.
    std::string nested = Movie(WideClock("mdhd", 1000, 1000), Mp4aEntry(1, 8000, ""));
    for (int i = 0; i < 5000; ++i) nested = Atom("trak", nested);
    EXPECT_FALSE(Read("x.m4a", Atom("moov", nested)));
}

// An MPEG-1 layer III frame of 128 kbps at 44.1 kHz is 417 bytes.
std::string Mpeg1Frame(bool padded = false) {
    // 144 × 128,000 / 44,100 is 417.96, so the frame is 417 bytes; the padded variant is one byte
    // longer. The 0x55 filler holds no 0xFF byte, so no false sync appears inside a body.
    std::string frame = Hex(padded ? "FFFB9264" : "FFFB9064");
    frame.resize(padded ? 418 : 417, '\x55');
    return frame;
}

TEST(PropertiesDamagedFilesTest, Mp3FramesNeedTheirFollowerOrTheEnd) {
    // The middle frame is padded, so finding the third frame depends on counting the padding byte.
    const std::string frames = Mpeg1Frame() + Mpeg1Frame(true) + Mpeg1Frame();
    const struct {
        const char* what;
        std::string bytes;
        bool read;
    } cases[] = {
        {"three frames", frames, true},
        {"one frame that ends the file", Mpeg1Frame(), true},
        {"a frame cut short", Mpeg1Frame().substr(0, 300), false},
        {"a lone sync in garbage",
         std::string(100, '\x11') + Hex("FFFB9064") + std::string(600, '\x11'), false},
        {"a sync whose follower is of another layer",
         Mpeg1Frame() + Hex("FFFD9064") + std::string(413, '\0'), false},
        {"an ID3v2 size past the file", Hex("'ID3' 0300 00 7F7F7F7F") + frames, false},
        {"an ID3v2 size that is not synchsafe", Hex("'ID3' 0300 00 0000 8000") + frames, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that passes must give figures taken from the frame header: 128 kbps at 44.1 kHz.
        const auto p = Read("x.mp3", c.bytes);
        ASSERT_EQ(p.has_value(), c.read);
        if (p) {
            EXPECT_EQ(p->bitrateKbps, 128);
            EXPECT_EQ(p->sampleRate, 44100);
        }
    }
}

TEST(PropertiesDamagedFilesTest, Mp3XingWithAbsurdCountsStaysBounded) {
    // Xing in a stereo MPEG-1 frame sits 32 bytes after the side information's start.
    std::string frame = Hex("FFFB9000");
    // 00000003 marks both the frame-count field and the byte-count field as present, and both are
    // set to their largest 32-bit value.
    frame += std::string(32, '\0') + Hex("'Xing' 00000003 FFFFFFFF FFFFFFFF");
    // The frame is padded out to 417 bytes with zeros, so its length matches the header, and the
    // full frame appended after it serves as the follower that the first frame needs.
    frame.resize(417, '\0');
    const auto p = Read("x.mp3", frame + Mpeg1Frame());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->vbr);
    // 2^32 frames of 1152 samples: 3.6 years, and the bytes field is more than the file holds.
    EXPECT_EQ(p->durationMs, DurationMs(0xFFFFFFFFull * 1152, 44100));
    ExpectSane(*p);
}

TEST(PropertiesDamagedFilesTest, OggDurationFromTheLastPageOfTheStream) {
    const auto page = [](std::uint64_t granule, std::uint32_t serial, const std::string& packet) {
        // Each page carries one segment whose size is 1 byte wide, so every packet here is under
        // 256 bytes; the 8 zero bytes after the serial leave the sequence number and CRC at zero,
        // and every case is still expected to read.
        return ByteBuilder()
            .Raw("OggS")
            .Zeros(2)
            .LittleEndian(granule, 8)
            .LittleEndian(serial, 4)
            .Zeros(8)
            .LittleEndian(1, 1)
            .LittleEndian(packet.size(), 1)
            .Raw(packet)
            .Bytes();
    };
    // Version 1, 2 channels, a pre-skip of 312 and an input rate of 44100; the durations below
    // come from 48 kHz granules, so the input rate does not enter them.
    const std::string opusHead = ByteBuilder()
                                     .Raw("OpusHead")
                                     .LittleEndian(1, 1)
                                     .LittleEndian(2, 1)
                                     .LittleEndian(312, 2)
                                     .LittleEndian(44100, 4)
                                     .Zeros(3)
                                     .Bytes();
    const struct {
        const char* what;
        std::string bytes;
        long long ms;
    } cases[] = {
        {"the last page", page(0, 7, opusHead) + page(48000 + 312, 7, "x"), 1000},
        {"a page of another stream after it",
         page(0, 7, opusHead) + page(96312, 7, "x") + page(999999, 8, "y"), 2000},
        {"a last page without a granule",
         page(0, 7, opusHead) + page(48312, 7, "x") + page(~0ull, 7, "y"), 1000},
        {"a pre-skip beyond the granule", page(0, 7, opusHead) + page(100, 7, "x"), 0},
        {"no page after the headers", page(0, 7, opusHead), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = Read("x.opus", c.bytes);
        // Every case reads, even one with no audio page; there the duration is 0, and it never
        // goes negative when the pre-skip exceeds the granule.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->format, AudioFormat::Opus);
        EXPECT_EQ(p->channels, 2);
        EXPECT_EQ(p->durationMs, c.ms);
        ExpectSane(*p);
    }
}

TEST(PropertiesDamagedFilesTest, ApeCountsThatOverflowNothing) {
    // Blocks per frame, final-frame blocks and total frames are all 0xFFFFFFFF at a rate of 1 Hz:
    // about 1.8 × 10^19 blocks, so the expected figure is the kMaxDurationMs ceiling.
    const std::string header = ByteBuilder()
                                   .LittleEndian(2000, 2)
                                   .Zeros(2)
                                   .LittleEndian(0xFFFFFFFF, 4)
                                   .LittleEndian(0xFFFFFFFF, 4)
                                   .LittleEndian(0xFFFFFFFF, 4)
                                   .LittleEndian(16, 2)
                                   .LittleEndian(2, 2)
                                   .LittleEndian(1, 4)
                                   .Bytes();
    // The descriptor size of 52 equals the 4 + 2 + 2 + 4 + 40 bytes written here, so the header
    // follows directly after it.
    const std::string descriptor = ByteBuilder()
                                       .Raw("MAC ")
                                       .LittleEndian(3990, 2)
                                       .Zeros(2)
                                       .LittleEndian(52, 4)
                                       .Zeros(40)
                                       .Bytes();
    const auto p = Read("x.ape", descriptor + header);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->durationMs, kMaxDurationMs);
    ExpectSane(*p);
    // A descriptor size that leads past the file is no header.
    EXPECT_FALSE(Read("x.ape", ByteBuilder()
                                   .Raw("MAC ")
                                   .LittleEndian(3990, 2)
                                   .Zeros(2)
                                   .LittleEndian(0x7FFFFFFF, 4)
                                   .Zeros(40)
                                   .Bytes()));
}

std::string AiffWithRate(const std::string& extended) {
    // COMM declares 18 bytes: 2 channels, 88,200 frames, 16 bits, and the 10-byte extended rate;
    // at 44.1 kHz that is 2000 ms.
    const std::string comm = ByteBuilder()
                                 .Raw("COMM")
                                 .BigEndian(18, 4)
                                 .BigEndian(2, 2)
                                 .BigEndian(88200, 4)
                                 .BigEndian(16, 2)
                                 .Raw(extended)
                                 .Bytes();
    // The FORM size counts the 4 bytes of "AIFF" plus the COMM chunk.
    return ByteBuilder().Raw("FORM").BigEndian(4 + comm.size(), 4).Raw("AIFF").Raw(comm).Bytes();
}

TEST(PropertiesDamagedFilesTest, AiffExtendedSampleRates) {
    const struct {
        const char* extended;
        int rate;
    } cases[] = {
        {"400E AC44000000000000", 44100}, {"400F BB80000000000000", 96000},
        {"400B FA00000000000000", 8000},  {"7FFF FFFFFFFFFFFFFFFF", 0},  // infinity
        {"C00E AC44000000000000", 0},                                    // negative
        {"0000 0000000000000000", 0},     {"3FFF 8000000000000000", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extended);
        const auto p = Read("x.aiff", AiffWithRate(Hex(c.extended)));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->sampleRate, c.rate);
        EXPECT_EQ(p->durationMs,
                  c.rate == 0 ? 0 : DurationMs(88200, static_cast<std::uint64_t>(c.rate)));
    }
}

TEST(PropertiesDamagedFilesTest, WavDataSizeOfAStreamIsCutAtTheEnd) {
    // Streaming writers leave the data size at FFFFFFFF: the bytes that are there count.
    const std::string fmt = ByteBuilder()
                                .Raw("fmt ")
                                .LittleEndian(16, 4)
                                .LittleEndian(1, 2)
                                .LittleEndian(1, 2)
                                .LittleEndian(8000, 4)
                                .LittleEndian(16000, 4)
                                .LittleEndian(2, 2)
                                .LittleEndian(16, 2)
                                .Bytes();
    // 16,000 bytes at a byte rate of 16,000 is 1000 ms, and 16,000 × 8 / 1000 is 128 kbps; the
    // RIFF size of 0 is accepted as well.
    const std::string data =
        ByteBuilder().Raw("data").LittleEndian(0xFFFFFFFF, 4).Zeros(16000).Bytes();
    const auto p =
        Read("x.wav",
             ByteBuilder().Raw("RIFF").LittleEndian(0, 4).Raw("WAVE").Raw(fmt).Raw(data).Bytes());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->durationMs, 1000);
    EXPECT_EQ(p->bitrateKbps, 128);
    EXPECT_EQ(p->bitsPerSample, 16);
}

std::vector<unsigned char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every real file cut short at many points, and with its first bytes overwritten one at a time:
// the readers give sane figures or none, and read nothing past the end (ASan in CI).
TEST(PropertiesDamagedFilesTest, RealFilesCutShortOrOverwritten) {
    for (const auto& entry : std::filesystem::directory_iterator(MURVANE_TEST_DATA "/properties")) {
        const Text name = entry.path().filename().string();
        if (entry.path().extension() == ".tsv") continue;
        SCOPED_TRACE(name);
        const std::vector<unsigned char> whole = FileBytes(entry.path());
        // Every cut up to 512 bytes is tried, then cuts in steps of one sixty-fourth of the file;
        // a 64 KiB file thus gets 512 single-byte steps and then steps of 1024 bytes. The whole
        // file itself is never read here.
        for (std::size_t cut = 0; cut < whole.size(); cut += cut < 512 ? 1 : whole.size() / 64) {
            MemorySource source(std::span<const unsigned char>(whole).first(cut));
            if (const auto p = ReadAudioProperties(name, source)) ExpectSane(*p);
        }
        std::vector<unsigned char> changed = whole;
        for (std::size_t at = 0; at < std::min<std::size_t>(whole.size(), 256); ++at) {
            for (const int value : {0x00, 0xFF, 0x7F}) {
                // Each of the first 256 bytes takes three values in turn, and it is restored
                // afterwards, so each read differs from the real file in one byte only.
                changed[at] = static_cast<unsigned char>(value);
                MemorySource source(changed);
                if (const auto p = ReadAudioProperties(name, source)) ExpectSane(*p);
            }
            changed[at] = whole[at];
        }
    }
}

}  // namespace
}  // namespace murvane
