#include "platform/file_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/regular_file.h"

namespace murvane {
namespace {

// Tag readers ask for a few bytes at a time; one buffer refill serves many such reads. A tag
// with its padding mostly fits in the first one, and a larger picture bypasses the buffer.
constexpr long long kBufferSize = 4 * 1024;
// A file up to this size is read whole at the first read: its last bytes (an ID3v1 tag) and,
// when it is hashed, all of its bytes then cost no second read.
constexpr long long kWholeFileSize = 2 * kBufferSize;

// A scan opens every file it reads; the buffers go round a small per-thread pool instead of
// being allocated for each file.
thread_local std::vector<std::unique_ptr<unsigned char[]>> spareBuffers;
constexpr std::size_t kSpareBuffersKept = 4;

std::unique_ptr<unsigned char[]> TakeBuffer() {
    if (spareBuffers.empty()) {
        return std::make_unique_for_overwrite<unsigned char[]>(
            static_cast<std::size_t>(kWholeFileSize));
    }
    std::unique_ptr<unsigned char[]> buffer = std::move(spareBuffers.back());
    spareBuffers.pop_back();
    return buffer;
}

void GiveBack(std::unique_ptr<unsigned char[]> buffer) {
    if (buffer && spareBuffers.size() < kSpareBuffersKept)
        spareBuffers.push_back(std::move(buffer));
}

}  // namespace

FileReader::~FileReader() {
    Close();
}

bool FileReader::Open(const Text& path) {
    return Open(OpenRegularFile(path));
}

bool FileReader::Open(OpenedFile file) {
    Close();
    if (!file.IsOpen()) return false;
    stamp_ = file.Stamp();
    fd_ = file.Release();
    const long long size = stamp_.size;
    firstRead_ = true;
    waitedForDisk_ = false;
    Attach(size);
    bufferSize_ = static_cast<std::size_t>(size <= kWholeFileSize ? size : kBufferSize);
    buffer_ = TakeBuffer();
    bufferStart_ = 0;
    bufferLength_ = 0;
    return true;
}

void FileReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    stamp_ = {};
    Detach();
    GiveBack(std::move(buffer_));
    bufferSize_ = 0;
    bufferStart_ = 0;
    bufferLength_ = 0;
}

std::span<const unsigned char> FileReader::BufferedHead() const {
    if (bufferStart_ != 0) return {};
    return {buffer_.get(), bufferLength_};
}

std::size_t FileReader::Fetch(long long offset, std::span<unsigned char> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const long long at = offset + static_cast<long long>(done);
        const std::span<unsigned char> rest = out.subspan(done);
        std::size_t got = FromBuffer(at, rest);
        if (got == 0 && rest.size() >= bufferSize_) {
            got = ReadAt(at, rest);  // large reads bypass the buffer
        } else if (got == 0) {
            if (!FillBuffer(at)) break;
            got = FromBuffer(at, rest);
        }
        if (got == 0) break;  // the file shrank since it was opened
        done += got;
    }
    return done;
}

std::size_t FileReader::FromBuffer(long long offset, std::span<unsigned char> out) const {
    const long long bufferEnd = bufferStart_ + static_cast<long long>(bufferLength_);
    if (offset < bufferStart_ || offset >= bufferEnd) return 0;
    const auto skip = static_cast<std::size_t>(offset - bufferStart_);
    const std::size_t count = std::min(out.size(), bufferLength_ - skip);
    std::memcpy(out.data(), buffer_.get() + skip, count);
    return count;
}

bool FileReader::FillBuffer(long long offset) {
    bufferStart_ = offset;
    bufferLength_ = FirstReadAt(offset, {buffer_.get(), bufferSize_});
    Hold(bufferStart_, {buffer_.get(), bufferLength_});
    return bufferLength_ > 0;
}

// The first read asks only for bytes already in memory, so that the caller learns for free
// whether the file was cold; when they are not, it reads them as any other read does.
std::size_t FileReader::FirstReadAt(long long offset, std::span<unsigned char> out) {
    if (!firstRead_) return ReadAt(offset, out);
    firstRead_ = false;
    if (ReadIfInMemory(fd_, out, offset, waitedForDisk_) >= 0) return out.size();
    return ReadAt(offset, out);
}

long long FileReader::CountZeros(long long from, long long stop) {
    long long at = from;
    while (at < stop) {
        const long long bufferEnd = bufferStart_ + static_cast<long long>(bufferLength_);
        if (at < bufferStart_ || at >= bufferEnd) {
            if (!FillBuffer(at)) break;
            continue;
        }
        const unsigned char* start = buffer_.get() + (at - bufferStart_);
        const unsigned char* end = start + (std::min(stop, bufferEnd) - at);
        const unsigned char* nonZero = SkipZeros(start, end);
        at += nonZero - start;
        if (nonZero != end) break;
    }
    return at - from;
}

std::size_t FileReader::ReadAt(long long offset, std::span<unsigned char> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done,
                                    static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace murvane
