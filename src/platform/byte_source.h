// What the tag readers read through: a run of bytes with a position, a file or bytes already in
// memory. The readers distrust the sizes they find in the bytes, so every read is clamped here to
// the bytes that remain: a read never reserves more memory than the source could give, whatever
// kind of source it is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace murvane {

class ByteSource {
  public:
    enum class Origin { Start, Current, End };

    virtual ~ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    bool IsOpen() const { return open_; }
    long long Size() const { return size_; }
    long long Position() const { return position_; }
    // Bytes between the position and the end (or the read limit, when it comes first); 0 at or
    // past it.
    long long Remaining() const;
    bool AtEnd() const { return Remaining() == 0; }

    // Reads stop at `end` as they stop at the end of the bytes, until the limit is lifted. A
    // reader of nested parts uses it to keep the reads of one part inside the size that the
    // part declares. Moves are not limited.
    void LimitReadsTo(long long end) { limit_ = end < 0 ? 0 : end; }
    void LiftReadLimit() { limit_ = kNoLimit; }

    // Reads up to `count` bytes at the position and moves past them: fewer at the end, none for
    // a count of 0 or less.
    std::vector<unsigned char> Read(long long count);
    // The same into `room` when the bytes fit, into `overflow` when not: a short read, as most
    // tag texts are, takes no memory of its own. The bytes read live in one of the two.
    std::span<const unsigned char> Read(long long count, std::span<unsigned char> room,
                                        std::vector<unsigned char>& overflow);
    // Fills `out` as far as the bytes allow; returns how many bytes it wrote. Tag readers ask
    // for a few bytes at a time, mostly from bytes the source holds in memory: those are copied
    // here, inline, and only the rest goes to the source.
    std::size_t ReadInto(std::span<unsigned char> out) {
        const auto count = static_cast<long long>(out.size());
        if (count > 0 && position_ >= heldStart_ && count <= heldEnd_ - position_ &&
            count <= ReadEnd() - position_) {
            std::memcpy(out.data(), held_ + (position_ - heldStart_), out.size());
            position_ += count;
            return out.size();
        }
        return ReadIntoFromSource(out);
    }

    // How many zero bytes follow the position, up to `end` or the end of what may be read. The
    // position does not move. A tag reader asks before every frame, whose first byte is most
    // often held in memory and not zero: that answer takes no call.
    long long ZeroBytesAhead(long long end) {
        const long long stop = std::min(end, ReadEnd());
        if (position_ >= stop) return 0;
        if (position_ >= heldStart_ && position_ < heldEnd_ && held_[position_ - heldStart_] != 0) {
            return 0;
        }
        return CountZeros(position_, stop);
    }

    // Moves the position; a target before the start is refused and leaves the position where it
    // was. A target past the end is allowed: reads there give nothing.
    bool Seek(long long offset, Origin origin);

  protected:
    ByteSource() = default;

    // Starts over on `size` bytes at position 0 with no read limit; Detach ends that.
    void Attach(long long size);
    void Detach();
    // The bytes from `start` on that the source holds in memory and that stay there, unchanged,
    // until the next call to Fetch, CountZeros, Hold or Detach.
    void Hold(long long start, std::span<const unsigned char> bytes) {
        held_ = bytes.data();
        heldStart_ = start;
        heldEnd_ = start + static_cast<long long>(bytes.size());
    }

    // Copies the bytes from `offset` into `out`, which never reaches past Size(). It may give
    // fewer when the bytes are no longer there (a file that shrank while open).
    virtual std::size_t Fetch(long long offset, std::span<unsigned char> out) = 0;
    // How many zero bytes run from `from` on, up to `stop` (at most Size()).
    virtual long long CountZeros(long long from, long long stop) = 0;

    // The first byte in [from, to) that is not zero, or `to`. Padding runs to a kilobyte or
    // more in most tags, so it is looked at four words at a time, then a word at a time, in the
    // header so that it inlines into each source's scan.
    static const unsigned char* SkipZeros(const unsigned char* from, const unsigned char* to) {
        std::uint64_t words[4] = {};
        while (to - from >= static_cast<std::ptrdiff_t>(sizeof words)) {
            std::memcpy(words, from, sizeof words);
            if ((words[0] | words[1] | words[2] | words[3]) != 0) break;
            from += sizeof words;
        }
        std::uint64_t word = 0;
        while (to - from >= static_cast<std::ptrdiff_t>(sizeof word)) {
            std::memcpy(&word, from, sizeof word);
            if (word != 0) break;
            from += sizeof word;
        }
        while (from != to && *from == 0) ++from;
        return from;
    }

  private:
    static constexpr long long kNoLimit = -1;

    long long ReadEnd() const { return limit_ == kNoLimit ? size_ : std::min(size_, limit_); }
    std::size_t ReadIntoFromSource(std::span<unsigned char> out);

    bool open_ = false;
    long long size_ = 0;
    long long position_ = 0;
    long long limit_ = kNoLimit;
    const unsigned char* held_ = nullptr;
    long long heldStart_ = 0;
    long long heldEnd_ = 0;
};

}  // namespace murvane
