// Traditional Chinese to Simplified, by OpenCC's t2s configuration (phrases first, then single
// characters). OpenCC takes some microseconds for every character it converts, and a library
// tagged in Simplified Chinese would pay that for texts it leaves alone: so a text goes through
// OpenCC only when it holds a character that some entry of t2s's dictionaries changes.
#pragma once

#include <bitset>
#include <cstddef>
#include <memory>
#include <string_view>

#include "text/text.h"

namespace opencc {
class Converter;
}

namespace murvane {

// Not thread-safe: OpenCC's converter is not. One per thread.
class TraditionalToSimplified {
  public:
    // Opens the converter and reads its dictionaries (some tens of milliseconds).
    TraditionalToSimplified();
    ~TraditionalToSimplified();
    TraditionalToSimplified(const TraditionalToSimplified&) = delete;
    TraditionalToSimplified& operator=(const TraditionalToSimplified&) = delete;

    // False when OpenCC or its t2s configuration could not be opened; texts then stay as given.
    bool Available() const { return converter_ != nullptr; }

    // Converts valid UTF-8 in place.
    void Convert(Text& utf8) const;

  private:
    static constexpr std::size_t kPlaneSize = 0x10000;

    void MarkChangedCharacters();
    void MarkChanges(std::string_view key, std::string_view value);
    bool MayChange(std::string_view utf8) const;

    std::shared_ptr<opencc::Converter> converter_;
    // The characters of the Basic Multilingual Plane that some dictionary entry changes.
    std::unique_ptr<std::bitset<kPlaneSize>> changed_;
};

}  // namespace murvane
