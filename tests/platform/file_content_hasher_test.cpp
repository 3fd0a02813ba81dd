/*
 * Tests Md5Digest against known digests and FileContentHasher's opening, adopting and hashing of
 * files. The fixture builds one hasher whose pause callback counts each pause in pauses_ and
 * answers false at the pause numbered stopAtPause_, so tests can count pauses and force a stop.
 * Each test writes a file in a TempDir, opens or adopts it, and checks Size() and Md5() of the
 * returned FileContent against Md5Of over the expected bytes.
 */
#include "platform/file_content_hasher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/md5_digest.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

using testing::TempDir;

// Slice length used to build large files: 1 << 20 = 1,048,576 bytes, so LargeFile(4) spans four
// whole slices and nine bytes more.
constexpr long long kSlice = 1 << 20;

// Reference digest of a byte string, fed to Md5Digest in a single Add; the tests compare the
// hasher's hex string with it.
Text Md5Of(const std::string& bytes) {
    Md5Digest digest;
    digest.Add({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    return digest.Finish().value();
}

TEST(Md5Digest, GivesTheKnownDigests) {
    EXPECT_EQ(Md5Of(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Of("abc"), "900150983cd24fb0d6963f7d28e17f72");
    Md5Digest pieces;
    // The empty middle piece checks that an empty Add leaves the digest unchanged, and the split
    // pieces must give the same digest as one Add of "abc".
    for (const std::string piece : {"a", "", "bc"}) {
        pieces.Add({reinterpret_cast<const unsigned char*>(piece.data()), piece.size()});
    }
    EXPECT_EQ(pieces.Finish(), "900150983cd24fb0d6963f7d28e17f72");
}

class FileContentHasherTest : public ::testing::Test {
  protected:
    // A file of `slices` slices and a few bytes more, all zero but its last byte.
    Text LargeFile(long long slices) const {
        const Text path = dir_.Write("large.mp3");
        // Growing the file by resize gives zero bytes without writing them; the size becomes
        // slices * kSlice + 9.
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(slices * kSlice + 9));
        // std::ios::in keeps the ofstream from truncating the file, so only the byte at offset
        // size - 1 becomes 'x'.
        std::ofstream(path, std::ios::binary | std::ios::in).seekp(slices * kSlice + 8).put('x');
        return path;
    }

    TempDir dir_;
    int pauses_ = 0;
    int stopAtPause_ = -1;
    // With stopAtPause_ at -1 the count never matches and hashing runs on; set to 2, the second
    // pause answers false.
    FileContentHasher hasher_{[this] { return ++pauses_ != stopAtPause_; }};
};

TEST_F(FileContentHasherTest, OnlyReadableRegularFilesCanBeOpened) {
    const Text fifo = dir_.Path("fifo.mp3").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO, a directory and a missing path must each give nullptr, so the .mp3 name alone opens
    // nothing.
    for (const Text& path : {fifo, dir_.MakeDir("folder.mp3"), dir_.Path("gone.mp3").string()}) {
        EXPECT_EQ(hasher_.Open(path, std::nullopt), nullptr) << path;
    }
    const struct {
        std::string bytes;
        Text md5;
    } files[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                 {"abc", "900150983cd24fb0d6963f7d28e17f72"}};
    for (const auto& file : files) {
        const std::unique_ptr<FileContent> content =
            hasher_.Open(dir_.Write("f.mp3", file.bytes), std::nullopt);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->Size(), static_cast<long long>(file.bytes.size()));
        EXPECT_EQ(content->Md5().hex, file.md5);
    }
}

TEST_F(FileContentHasherTest, AnUnreadableFileCannotBeOpened) {
    const Text path = dir_.Write("locked.mp3", "abc");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    EXPECT_EQ(hasher_.Open(path, std::nullopt), nullptr);
}

// What is hashed is the bytes up to the size seen at opening.
TEST_F(FileContentHasherTest, HashesTheSizeItOpenedWith) {
    const Text path = dir_.Write("f.mp3", "abc");
    const std::unique_ptr<FileContent> grown = hasher_.Open(path, std::nullopt);
    // Appending after opening must not change the digest, which still covers only the three bytes
    // seen at Open.
    std::ofstream(path, std::ios::binary | std::ios::app) << "def";
    EXPECT_EQ(grown->Md5().hex, "900150983cd24fb0d6963f7d28e17f72");
    const std::unique_ptr<FileContent> shrunk = hasher_.Open(path, std::nullopt);
    std::filesystem::resize_file(path, 3);
    EXPECT_EQ(shrunk->Md5().hex, "900150983cd24fb0d6963f7d28e17f72");
}

// A file whose tags were read through a reader is hashed from that reader: the bytes its buffer
// holds from the start, whichever part of the file the tag readers left in it, and the rest.
TEST_F(FileContentHasherTest, AnAdoptedReaderGivesTheDigestOfTheWholeFile) {
    std::string large(10000, '\0');
    // Multiplying the index by 7 makes neighbouring bytes differ, so a digest over misplaced or
    // repeated buffer bytes would not match.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
    const struct {
        const char* name;
        std::string bytes;
        long long readAt;  // where the tag readers read last; -1: nowhere
    } cases[] = {
        {"nothing read", large, -1},
        {"a small file read whole", large.substr(0, 3000), 0},
        {"the start of a large file read", large, 0},
        {"the end of a large file read last", large, 10000 - 128},
        {"the end of a small file read last", large.substr(0, 6000), 6000 - 128},
        {"an empty file", "", -1},
    };
    for (const auto& c : cases) {
        const Text path = dir_.Write("f.mp3", c.bytes);
        auto reader = std::make_unique<FileReader>();
        ASSERT_TRUE(reader->Open(path)) << c.name;
        // Seeking to readAt and reading 16 bytes leaves in the reader's buffer the part a tag
        // reader would; -1 leaves the reader unread.
        if (c.readAt >= 0) {
            reader->Seek(c.readAt, ByteSource::Origin::Start);
            reader->Read(16);
        }
        const std::unique_ptr<FileContent> content =
            hasher_.Adopt(path, std::nullopt, std::move(reader));
        EXPECT_EQ(content->Size(), static_cast<long long>(c.bytes.size())) << c.name;
        EXPECT_EQ(content->Md5().hex, Md5Of(c.bytes)) << c.name;
    }
}

TEST_F(FileContentHasherTest, PausesBetweenSlicesAndStopsWhenAsked) {
    const Text path = LargeFile(4);
    std::string bytes(static_cast<std::size_t>(4 * kSlice + 9), '\0');
    bytes.back() = 'x';
    EXPECT_EQ(hasher_.Open(path, std::nullopt)->Md5().hex, Md5Of(bytes));
    // 4 * kSlice + 9 bytes hash as four full slices plus nine bytes, so four pauses fall between
    // them.
    EXPECT_EQ(pauses_, 4) << "between the five slices";

    pauses_ = 0;
    stopAtPause_ = 2;
    // The callback answers false at its second pause, so Md5() reports stopped instead of a
    // finished digest.
    EXPECT_TRUE(hasher_.Open(path, std::nullopt)->Md5().stopped);
    EXPECT_EQ(pauses_, 2) << "nothing is read after the stop";
}

}  // namespace
}  // namespace murvane
