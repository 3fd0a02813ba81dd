#include "platform/legacy_text.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace murvane {
namespace {

const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

// An empty name would make iconv take the locale's character set.
iconv_t OpenToUtf8(const Text& codePage) {
    return codePage.empty() ? kNoHandle : iconv_open("UTF-8", codePage.c_str());
}

// The conversion of the whole of `bytes`, or nothing when a byte is invalid in the code page.
std::optional<Text> Convert(iconv_t handle, std::string_view bytes, bool mayBeCut) {
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    // One byte becomes at most three UTF-8 bytes, and four bytes at most four.
    Text out(3 * bytes.size() + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outNext = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(handle, &in, &inLeft, &outNext, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == EINVAL) {  // an unfinished character at the end
            if (!mayBeCut) return std::nullopt;
            break;
        }
        if (errno != E2BIG) return std::nullopt;
        const std::size_t used = out.size() - outLeft;
        out.resize(2 * out.size());
        outNext = out.data() + used;
        outLeft = out.size() - used;
    }
    iconv(handle, nullptr, nullptr, &outNext, &outLeft);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

LegacyTextConverter::LegacyTextConverter(const Text& codePage) : handle_(OpenToUtf8(codePage)) {}

LegacyTextConverter::~LegacyTextConverter() {
    if (handle_ != kNoHandle) iconv_close(static_cast<iconv_t>(handle_));
}

Text LegacyTextConverter::ToUtf8(std::string_view bytes, End end) {
    if (IsValidUtf8(bytes)) return Text(bytes);
    if (handle_ == kNoHandle) return Latin1ToUtf8(bytes);
    std::optional<Text> converted =
        Convert(static_cast<iconv_t>(handle_), bytes, end == End::MayBeCut);
    return converted ? *std::move(converted) : Latin1ToUtf8(bytes);
}

bool IsKnownCodePage(const Text& codePage) {
    const iconv_t handle = OpenToUtf8(codePage);
    if (handle == kNoHandle) return false;
    iconv_close(handle);
    return true;
}

Text Latin1ToUtf8(std::string_view bytes) {
    Text text;
    text.reserve(2 * bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80) {
            text.push_back(byte);
        } else {
            text.push_back(static_cast<char>(0xC0 | (value >> 6)));
            text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return text;
}

}  // namespace murvane
