// Hostile files of every new kind, read through the dispatch: sizes, counts and lengths that
// claim gigabytes in a file of a few hundred bytes. Each is read in a process whose address
// space is capped a little above what it uses, so a reader that sized its memory by such a
// number would fail, and each must be read as far as it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "format_bytes.h"
#include "platform/memory_source.h"
#include "support/address_space_limit.h"
#include "tags/owned_tag_tables.h"
#include "tags/read_track_info.h"

namespace murvane {
namespace {

using namespace testing;
using namespace std::string_literals;

// Overwrites size.size() bytes at offset `at` with the given field, so a well-formed layout gets a
// size field that claims far more than follows.
std::string Huge(std::string bytes, std::size_t at, const std::string& size) {
    return bytes.replace(at, size.size(), size);
}

const std::string kFF = "\xFF\xFF\xFF\xFF";
const std::string kFlacPicture = FlacPicture(3, "PNG");
const std::string kVorbisId = std::string("\x01vorbis") + std::string(23, '\x01');

// One hostile input: a label for the trace, a file name whose extension picks the reader, the
// bytes, and the title that must still be read.
struct HostileFile {
    const char* what;
    const char* name;
    std::string bytes;
    Text title;  // what is still read
};

std::vector<HostileFile> HostileFiles() {
    const std::string comment = VorbisComment({"TITLE=T", "ALBUM=" + std::string(100, 'a')});
    // Offset 10 is the comment count, after the 4-byte vendor length and 6 vendor bytes. All ones
    // claims 2^32 - 1 comments.
    const std::string bigCount = Huge(VorbisComment({"TITLE=T"}), 10, kFF);
    // Offset 25 is the second comment's length: 14 bytes up to the first comment, then its 4-byte
    // length and the 7 bytes of TITLE=T. The ALBUM comment now claims 4 GB.
    const std::string bigComment = Huge(VorbisComment({"TITLE=T", "ALBUM=a"}), 25, kFF);
    const std::string flacPicture =
        Huge(FlacBlock(6, kFlacPicture), 4 + kFlacPicture.size() - 7, "\x7F\xFF\xFF\xFF");
    // Only the first page is used; both packets are small enough to fit in it.
    const std::vector<std::string> oggPages = OggPages(7, {kVorbisId, "\x03vorbis" + bigComment});
    const std::string title = Atom("\xA9nam", DataAtom(1, "T"));
    // A 32-bit size of 1 means a 64-bit size follows the type, as MP4 defines it. That size is set
    // to all ones, and the children of a normal moov follow with its own 8-byte header dropped.
    const std::string hugeMoov = ByteBuilder()
                                     .BigEndian(1, 4)
                                     .Raw("moov")
                                     .BigEndian(~std::uint64_t{0}, 8)
                                     .Raw(Moov(title).substr(8))
                                     .Bytes();
    // Offset 8 is the size field of the data atom inside covr.
    const std::string hugeCover = Huge(Atom("covr", DataAtom(14, "PNG")), 8, kFF);
    std::string apeCounted =
        ApeTag({ApeItem("Title", "T"), Huge(ApeItem("Cover Art (Front)", "c\0PNG"s, 2), 0, kFF)});
    // The item's value size is overwritten at offset 0 above. Here, size - 16 is the footer's item
    // count, 16 bytes into its 32.
    apeCounted.replace(apeCounted.size() - 16, 4, kFF);
    return {
        {"FLAC picture of 2 GB", "x.flac", "fLaC" + FlacBlock(4, comment) + flacPicture, "T"},
        {"FLAC block past the end", "x.flac",
         Huge("fLaC" + FlacBlock(4, comment), 5, "\xFF\xFF\xFF"), "T"},
        {"FLAC comment count of 2^32", "x.flac", "fLaC" + FlacBlock(4, bigCount), "T"},
        {"FLAC comment of 4 GB", "x.flac", "fLaC" + FlacBlock(4, bigComment), "T"},
        {"Ogg comment of 4 GB", "x.ogg", oggPages[0], "T"},
        {"M4A moov of 2^64 bytes", "x.m4a", hugeMoov, "T"},
        {"M4A cover of 4 GB", "x.m4a", Moov(hugeCover + title), "T"},
        {"APE cover of 4 GB and a count of 2^32", "x.ape", "MAC " + apeCounted, "T"},
        {"WAV chunk of 4 GB", "x.wav",
         Wave(RiffChunk("LIST", "INFO" + RiffChunk("INAM", "T\0"s)) +
              Huge(RiffChunk("data", "x"), 4, kFF)),
         "T"},
        {"AIFF chunk of 4 GB", "x.aiff",
         Aiff(IffChunk("NAME", "T") + Huge(IffChunk("SSND", "x"), 4, kFF)), "T"},
    };
}

TEST(FormatBounds, HugeSizesInSmallFilesNeverReserveMoreThanTheFile) {
    // The address-space cap cannot be applied under ASan, so the test is skipped there.
    if (!CanLimitAddressSpace()) GTEST_SKIP() << "no address-space limit under ASan";
    for (const HostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.what);
        // Each file runs in a child process, and the tables are built before the 256 MB cap is
        // set. Exit code 2 means the cap could not be set, and 1 means a picture larger than the
        // whole file.
        EXPECT_EXIT(
            {
                OwnedTagTables tables;
                if (!LimitAddressSpace(256 << 20)) std::_Exit(2);
                MemorySource source(AsBytes(file.bytes));
                const TrackInfo info = ReadTrackInfo(file.name, source, tables.View());
                std::_Exit(info.picture.size() <= file.bytes.size() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The same files with no cap: each reader must still return the title that lies before the
// oversized field, and any picture is no larger than the file.
TEST(FormatBounds, HugeSizesInSmallFilesAreReadAsFarAsTheFileHolds) {
    OwnedTagTables tables;
    for (const HostileFile& file : HostileFiles()) {
        MemorySource source(AsBytes(file.bytes));
        const TrackInfo info = ReadTrackInfo(file.name, source, tables.View());
        EXPECT_EQ(info.title, file.title) << file.what;
        EXPECT_LE(info.picture.size(), file.bytes.size()) << file.what;
    }
}

}  // namespace
}  // namespace murvane
