// The JSON documents murvane-cli prints, its texts in the form of text/json_text.h: a text that
// is valid UTF-8 is a JSON string, any other text is {"hex": "..."}.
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
    void FlushWhenFull();

    std::ostream& out_;
    murvane::Text buffer_;
};

}  // namespace murvane
