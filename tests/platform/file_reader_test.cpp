/*
 * Tests FileReader on files in a fresh temporary directory. It checks reading after the file
 * shrinks under an open reader, refusing anything but a regular file, and refusing every call
 * after Close.
 */
#include "platform/file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace murvane {
namespace {

using testing::TempDir;

class FileReaderTest : public ::testing::Test {
  protected:
    TempDir dir_;
    FileReader reader_;
};

TEST_F(FileReaderTest, CopesWithAFileThatShrinksWhileOpen) {
    const Text path = dir_.Write("f.bin", std::string(50000, 'x'));
    ASSERT_TRUE(reader_.Open(path));
    std::filesystem::resize_file(path, 3);
    // Asking for far more than is left gives only the 3 bytes the file now holds, not the 50000 it
    // held at Open. The next read then gives nothing.
    EXPECT_EQ(reader_.Read(100000).size(), 3u);
    EXPECT_TRUE(reader_.Read(10).empty());
}

TEST_F(FileReaderTest, OpensOnlyRegularFiles) {
    const Text fifo = dir_.Path("song.mp3").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer forever.
    EXPECT_FALSE(reader_.Open(fifo));
    EXPECT_FALSE(reader_.Open(dir_.MakeDir("folder.mp3")));
    EXPECT_FALSE(reader_.Open(dir_.Path("missing.mp3").string()));
    EXPECT_FALSE(reader_.Open(""));
    const Text real = dir_.Write("a.mp3", "abc");
    // A path with a zero byte inside must fail, rather than open the file named by the part before
    // it.
    EXPECT_FALSE(reader_.Open(real + std::string(1, '\0') + "tail"));
    EXPECT_TRUE(reader_.Open(real));
}

TEST_F(FileReaderTest, NothingWorksOnceClosed) {
    ASSERT_TRUE(reader_.Open(dir_.Write("f.bin", "0123")));
    reader_.Close();
    EXPECT_FALSE(reader_.IsOpen());
    EXPECT_TRUE(reader_.Read(4).empty());
    EXPECT_FALSE(reader_.Seek(0, FileReader::Origin::Start));
}

}  // namespace
}  // namespace murvane
