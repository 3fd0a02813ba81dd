/*
 * Hashes a file's first and last block, either through a descriptor or from bytes already in
 * memory. Both paths split the size the same way with EndBlocksOf and hash the head followed by
 * the tail, so the same bytes give the same digest. EndsDigestOfDescriptor fills the scratch
 * buffer with the head, copied from bytes already read when enough of them are there or read from
 * the file otherwise, then reads the tail after it.
 */
#include "platform/ends_digest.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/regular_file.h"

namespace murvane {
namespace {

struct EndBlocks {
    std::size_t headBytes = 0;
    long long tailStart = 0;
    std::size_t tailBytes = 0;
};

// Head and tail never overlap: size 10000 gives head 4096, tail 5904 to 10000; size 6000 gives
// head 4096, tail 4096 to 6000 (1904 bytes); size 100 gives head 100 and no tail.
EndBlocks EndBlocksOf(long long size) {
    const auto headBytes = static_cast<std::size_t>(std::min(size, kEndBlockBytes));
    const long long tailStart = std::max(static_cast<long long>(headBytes), size - kEndBlockBytes);
    return {headBytes, tailStart, static_cast<std::size_t>(size - tailStart)};
}

std::uint64_t DigestOf(std::span<const unsigned char> ends) {
    // absl::Hash values hold only within one process, which is why the digest is not meant to be
    // kept.
    return absl::Hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(ends.data()), ends.size()));
}

// Fills `out` from `offset`; false on an error or at an end that comes first.
bool ReadExactly(int fd, std::span<unsigned char> out, long long offset) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd, out.data() + done, out.size() - done,
                                    static_cast<off_t>(offset + static_cast<long long>(done)));
        if (got < 0 && errno == EINTR) continue;
        // A read of zero bytes means the file ended before `out` was full.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Tells on the way whether the head was in memory, when asked.
bool ReadHead(int fd, std::span<unsigned char> out, bool* waitedForDisk) {
    // The head is taken from memory only when the whole block was there; any shortfall reads it
    // again from the start.
    if (waitedForDisk != nullptr &&
        ReadIfInMemory(fd, out, 0, *waitedForDisk) == static_cast<long long>(out.size())) {
        return true;
    }
    return ReadExactly(fd, out, 0);
}

}  // namespace

std::optional<std::uint64_t> EndsDigestOfDescriptor(std::span<const unsigned char> head, int fd,
                                                    long long size,
                                                    std::span<unsigned char> scratch,
                                                    bool* waitedForDisk) {
    // The scratch must hold head and tail together.
    if (size < 0 || scratch.size() < static_cast<std::size_t>(2 * kEndBlockBytes)) {
        return std::nullopt;
    }
    const auto [headBytes, tailStart, tailBytes] = EndBlocksOf(size);
    // Bytes already read are copied instead of read again when they cover the whole head.
    if (head.size() >= headBytes) {
        if (headBytes > 0) std::memcpy(scratch.data(), head.data(), headBytes);
    } else if (!ReadHead(fd, scratch.first(headBytes), waitedForDisk)) {
        return std::nullopt;
    }
    // A tail of zero bytes reads nothing and succeeds; a file now shorter than `size` fails here.
    if (!ReadExactly(fd, scratch.subspan(headBytes, tailBytes), tailStart)) return std::nullopt;
    return DigestOf(scratch.first(headBytes + tailBytes));
}

std::uint64_t EndsDigestOfBytes(std::span<const unsigned char> bytes) {
    const auto [headBytes, tailStart, tailBytes] =
        EndBlocksOf(static_cast<long long>(bytes.size()));
    std::vector<unsigned char> ends(bytes.begin(), bytes.begin() + static_cast<long>(headBytes));
    const auto tail = bytes.subspan(static_cast<std::size_t>(tailStart), tailBytes);
    ends.insert(ends.end(), tail.begin(), tail.end());
    return DigestOf(ends);
}

}  // namespace murvane
