#include "platform/descriptor_md5.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/md5_digest.h"

namespace murvane {
namespace {

// Bytes read into `slice`: 0 at the end, -1 on a read error.
long long ReadSlice(int fd, std::span<unsigned char> slice) {
    for (;;) {
        const ssize_t got = ::read(fd, slice.data(), slice.size());
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace

Md5Outcome Md5OfDescriptor(int fd, long long size, std::span<unsigned char> slice,
                           const std::function<bool()>& keepGoing) {
    Md5Digest digest;
    const auto sliceBytes = static_cast<long long>(slice.size());
    for (long long done = 0; done < size;) {
        if (done > 0 && !keepGoing()) return {.hex = {}, .stopped = true};
        const auto want = static_cast<std::size_t>(std::min(sliceBytes, size - done));
        const long long got = ReadSlice(fd, slice.first(want));
        if (got < 0) return {};
        if (got == 0) break;
        digest.Add(slice.first(static_cast<std::size_t>(got)));
        done += got;
    }
    return {digest.Finish().value_or(Text())};
}

}  // namespace murvane
