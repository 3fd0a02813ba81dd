#include "text/text_arena.h"

#include <cstring>
#include <stdexcept>

namespace murvane {
namespace {

// The length goes before the text, seven bits to a byte: one byte for any text shorter than 128.
constexpr std::size_t kLongestLengthPrefix = 5;

std::size_t WriteLength(char* out, std::size_t length) {
    std::size_t written = 0;
    do {
        auto byte = static_cast<unsigned char>(length & 0x7F);
        length >>= 7;
        if (length != 0) byte |= 0x80;
        out[written++] = static_cast<char>(byte);
    } while (length != 0);
    return written;
}

std::string_view ReadText(const char* start) {
    std::size_t length = 0;
    unsigned shift = 0;
    const char* at = start;
    for (;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*at++);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    return {at, length};
}

}  // namespace

TextArena::Ref TextArena::Add(std::string_view text) {
    const std::size_t needed = text.size() + kLongestLengthPrefix;
    char* out = Room(needed);
    const auto ref =
        static_cast<Ref>(((blocks_.size() - 1) << kOffsetBits) | (used_ & (kBlockSize - 1)));
    const std::size_t prefix = WriteLength(out, text.size());
    if (!text.empty()) std::memcpy(out + prefix, text.data(), text.size());
    used_ += prefix + text.size();
    return ref;
}

// A text that does not fit in what is left of the last block starts a new one; the rest of the
// old block stays unused.
char* TextArena::Room(std::size_t bytes) {
    if (used_ + bytes <= kBlockSize) return blocks_.back().get() + used_;
    if (blocks_.size() == kMostBlocks) throw std::length_error("text arena full");
    const std::size_t size = bytes > kBlockSize ? bytes : kBlockSize;
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    used_ = 0;
    return blocks_.back().get();
}

const char* TextArena::Start(Ref ref) const {
    return blocks_[ref >> kOffsetBits].get() + (ref & (kBlockSize - 1));
}

std::string_view TextArena::At(Ref ref) const {
    return ReadText(Start(ref));
}

void TextArena::Prefetch(Ref ref) const {
    __builtin_prefetch(Start(ref));
}

void TextArena::Clear() {
    blocks_.clear();
    used_ = kBlockSize;
}

}  // namespace murvane
