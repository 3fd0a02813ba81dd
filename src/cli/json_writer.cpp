/*
 * Gathers the JSON text in a buffer and writes it straight to the stream's buffer once 64 KiB or
 * more has gathered, or at Flush.
 */
#include "cli/json_writer.h"

#include "text/json_text.h"

namespace murvane {
namespace {

constexpr std::size_t kFlushAt = 64 * 1024;

}  // namespace

void JsonWriter::Raw(std::string_view bytes) {
    buffer_.append(bytes);
    FlushWhenFull();
}

void JsonWriter::FlushWhenFull() {
    if (buffer_.size() >= kFlushAt) Flush();
}

void JsonWriter::Flush() {
    const auto size = static_cast<std::streamsize>(buffer_.size());
    // sputn goes around the stream's operators, so a short write is marked by hand. The buffer is
    // cleared either way.
    if (size > 0 && out_.rdbuf()->sputn(buffer_.data(), size) != size) {
        out_.setstate(std::ios::badbit);
    }
    buffer_.clear();
}

void JsonWriter::Hex(std::span<const unsigned char> bytes) {
    AppendJsonHex(buffer_, bytes);
    FlushWhenFull();
}

void JsonWriter::Text(std::string_view text) {
    AppendJsonText(buffer_, text);
    FlushWhenFull();
}

}  // namespace murvane
