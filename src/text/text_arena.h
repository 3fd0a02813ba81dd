// Texts stored end to end in large blocks, each named by a 32-bit reference: a scan keeps a path,
// a title or an artist for every file of a library, and a string object of its own for each would
// cost more than the text itself (32 bytes, plus a heap block for any text of more than 15 bytes).
// Texts are only ever added; the references stay valid until Clear().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace murvane {

class TextArena {
  public:
    using Ref = std::uint32_t;

    // Throws std::length_error once the arena holds about 4 GiB, which no scan of a real library
    // reaches (a million files keep about 100 MB of text).
    Ref Add(std::string_view text);
    std::string_view At(Ref ref) const;
    // Asks for the memory that At(ref) will read.
    void Prefetch(Ref ref) const;
    // Gives every block back.
    void Clear();

  private:
    // A reference is a block number and an offset in the block; a text longer than a block has a
    // block of its own.
    static constexpr unsigned kOffsetBits = 20;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kOffsetBits;
    static constexpr std::size_t kMostBlocks = std::size_t{1} << (32 - kOffsetBits);

    char* Room(std::size_t bytes);
    const char* Start(Ref ref) const;

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockSize;  // bytes taken in the last block; full until one exists
};

}  // namespace murvane
