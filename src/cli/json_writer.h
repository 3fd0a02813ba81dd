// The JSON forms murvane-cli prints: a text that is valid UTF-8 is a JSON string, any other text
// is {"hex": "..."} so that its bytes come through unchanged.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "text/text.h"

namespace murvane {

// Collects a document and hands it to the stream in large pieces: the stream's own operators
// cost more per call than most pieces of a document are long. What is left goes at Flush or
// when the writer goes; a short write marks the stream bad.
class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    ~JsonWriter() { Flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Bytes as they are: punctuation, names, numbers.
    void Raw(std::string_view bytes);
    void Text(std::string_view text);  // a string when valid UTF-8, {"hex": ...} otherwise
    void Hex(std::span<const unsigned char> bytes);
    void Flush();

  private:
    // False, with part of the string appended, when the text is not valid UTF-8.
    bool AppendString(std::string_view text);
    void AppendEscaped(char c);
    void FlushWhenFull();

    std::ostream& out_;
    murvane::Text buffer_;
};

}  // namespace murvane
