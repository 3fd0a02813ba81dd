// A cheap look at a file's bytes before its whole is hashed: a digest of its first and its last
// block. Files of one size whose ends differ cannot share their bytes, and the tag readers have
// usually just read both blocks, so they are in memory.
#pragma once

#include <absl/hash/hash.h>

#include <cstdint>
#include <optional>
#include <span>

namespace murvane {

// One page: the head the tag readers read, and the tail the ID3v1 reader reads.
constexpr long long kEndBlockBytes = 4096;

// A file's size and the digest of its ends. Two files with the same bytes always have the same
// signature; two with the same signature may still differ in between.
struct ContentSignature {
    long long size = 0;
    std::uint64_t ends = 0;

    friend bool operator==(const ContentSignature&, const ContentSignature&) = default;
    template <class H>
    friend H AbslHashValue(H state, const ContentSignature& signature) {
        return H::combine(std::move(state), signature.size, signature.ends);
    }
};

// The digest of the first kEndBlockBytes of the first `size` bytes of `fd` and of the last
// kEndBlockBytes (what the first did not cover), so a file of up to two blocks is digested
// whole. `head` holds the bytes from the start of the file that were read already (it may be
// empty or short); `scratch` holds at least 2 * kEndBlockBytes. None on a read error or when the
// file is shorter than `size` now. The digest is the same for the same bytes within one process.
// `waitedForDisk`, when given, tells whether the first block had to be read and was not in
// memory.
std::optional<std::uint64_t> EndsDigestOfDescriptor(std::span<const unsigned char> head, int fd,
                                                    long long size,
                                                    std::span<unsigned char> scratch,
                                                    bool* waitedForDisk = nullptr);

// The same digest of a file held whole in memory.
std::uint64_t EndsDigestOfBytes(std::span<const unsigned char> bytes);

}  // namespace murvane
