/*
 * Hashes an open file with MD5 by reading slice-sized parts from an offset up to `size`, either
 * from byte 0 or after a head already in hand. `keepGoing` is asked before every slice past byte
 * 0. A read error gives an empty outcome; an early end of file finishes the digest on what was
 * read.
 */
#include "platform/descriptor_md5.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/md5_digest.h"
#include "platform/regular_file.h"

namespace murvane {
namespace {

// Bytes read into `slice` from `offset`: 0 at the end, -1 on a read error.
long long ReadSlice(int fd, std::span<unsigned char> slice, long long offset) {
    // Retries a read interrupted by a signal; a count or any other error is returned as it is.
    for (;;) {
        const ssize_t got = ::pread(fd, slice.data(), slice.size(), static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Adds the bytes of `fd` from `done` up to `size` to `digest`.
Md5Outcome HashRest(Md5Digest& digest, long long done, int fd, long long size,
                    std::span<unsigned char> slice, const std::function<bool()>& keepGoing,
                    bool* waitedForDisk) {
    const auto sliceBytes = static_cast<long long>(slice.size());
    while (done < size) {
        // A stop returns stopped with no digest; the slice at byte 0 runs without asking.
        if (done > 0 && !keepGoing()) return {.hex = {}, .stopped = true};
        const std::span<unsigned char> part =
            slice.first(static_cast<std::size_t>(std::min(sliceBytes, size - done)));
        long long got = -1;
        // The slice at byte 0 is tried from memory first; a negative result falls back to a plain
        // read below.
        if (done == 0 && waitedForDisk) {
            got = ReadIfInMemory(fd, part, 0, *waitedForDisk);
        }
        if (got < 0) got = ReadSlice(fd, part, done);
        if (got < 0) return {};
        // Zero means the file shrank, so the digest covers the bytes that remained.
        if (got == 0) break;
        digest.Add(part.first(static_cast<std::size_t>(got)));
        done += got;
    }
    return {digest.Finish().value_or(Text())};
}

}  // namespace

Md5Outcome Md5OfDescriptor(int fd, long long size, std::span<unsigned char> slice,
                           const std::function<bool()>& keepGoing, bool* waitedForDisk) {
    Md5Digest digest;
    return HashRest(digest, 0, fd, size, slice, keepGoing, waitedForDisk);
}

Md5Outcome Md5OfDescriptor(std::span<const unsigned char> head, int fd, long long size,
                           std::span<unsigned char> slice, const std::function<bool()>& keepGoing) {
    Md5Digest digest;
    // A head longer than `size` is cut: with size 100 and a 4096-byte head, 100 bytes are hashed
    // and nothing more is read.
    head =
        head.first(static_cast<std::size_t>(std::min(static_cast<long long>(head.size()), size)));
    digest.Add(head);
    return HashRest(digest, static_cast<long long>(head.size()), fd, size, slice, keepGoing,
                    nullptr);
}

}  // namespace murvane
