// Reads a regular file through a POSIX descriptor with a small buffer of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/byte_source.h"
#include "platform/file_identity.h"
#include "platform/regular_file.h"
#include "text/text.h"

namespace murvane {

class FileReader final : public ByteSource {
  public:
    FileReader() = default;
    ~FileReader() override;

    // Opens `path` for reading. Anything that is not a regular file (a directory, a fifo, a
    // device) is refused, and opening never blocks.
    bool Open(const Text& path);
    // The same for a file opened already; false when `file` is empty.
    bool Open(OpenedFile file);
    void Close();

    // What the open descriptor led to when it was opened: the bytes read are of this file.
    const FileStamp& Stamp() const { return stamp_; }
    // Whether the first read had to wait for the disk: its bytes were not in memory.
    bool WaitedForDisk() const { return waitedForDisk_; }

    // The open descriptor, for a caller that reads the rest of the file itself, and the bytes
    // from the start of the file that the buffer still holds (none when it holds others).
    int Descriptor() const { return fd_; }
    std::span<const unsigned char> BufferedHead() const;

  private:
    std::size_t Fetch(long long offset, std::span<unsigned char> out) override;
    long long CountZeros(long long from, long long stop) override;

    std::size_t FromBuffer(long long offset, std::span<unsigned char> out) const;
    bool FillBuffer(long long offset);
    std::size_t FirstReadAt(long long offset, std::span<unsigned char> out);
    std::size_t ReadAt(long long offset, std::span<unsigned char> out) const;

    int fd_ = -1;
    FileStamp stamp_;
    bool firstRead_ = true;
    bool waitedForDisk_ = false;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t bufferSize_ = 0;
    long long bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
};

}  // namespace murvane
