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
    for (;;) {
        const ssize_t got = ::pread(fd, slice.data(), slice.size(), static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace

Md5Outcome Md5OfDescriptor(int fd, long long size, std::span<unsigned char> slice,
                           const std::function<bool()>& keepGoing, bool* waitedForDisk) {
    Md5Digest digest;
    const auto sliceBytes = static_cast<long long>(slice.size());
    for (long long done = 0; done < size;) {
        if (done > 0 && !keepGoing()) return {.hex = {}, .stopped = true};
        const std::span<unsigned char> part =
            slice.first(static_cast<std::size_t>(std::min(sliceBytes, size - done)));
        long long got = -1;
        if (done == 0 && waitedForDisk) {
            got = ReadIfInMemory(fd, part, 0, *waitedForDisk);
        }
        if (got < 0) got = ReadSlice(fd, part, done);
        if (got < 0) return {};
        if (got == 0) break;
        digest.Add(part.first(static_cast<std::size_t>(got)));
        done += got;
    }
    return {digest.Finish().value_or(Text())};
}

}  // namespace murvane
