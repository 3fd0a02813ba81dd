// Bytes already in memory, read as a file would be: a reader can work on bytes that were read
// ahead, and a test or fuzz target can hand it bytes without writing a file. The source only
// views the bytes; they must outlive it.
#pragma once

#include <span>
#include <vector>

#include "platform/byte_source.h"

namespace murvane {

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::span<const unsigned char> bytes);
    // A temporary vector would be gone before the first read.
    explicit MemorySource(std::vector<unsigned char>&&) = delete;

  private:
    std::size_t Fetch(long long offset, std::span<unsigned char> out) override;
    long long CountZeros(long long from, long long stop) override;

    std::span<const unsigned char> bytes_;
};

}  // namespace murvane
