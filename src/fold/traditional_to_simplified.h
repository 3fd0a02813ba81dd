// Traditional Chinese to Simplified, as OpenCC's t2s configuration converts: its phrases first,
// longest first, then single characters. OpenCC only supplies the dictionaries, read once into
// tables of our own: its converter takes some microseconds for every character, which made a
// scan of a library tagged in Traditional Chinese twice as slow.
#pragma once

#include "fold/longest_match_replacer.h"
#include "text/text.h"

namespace murvane {

// Only read after it is made: Convert may run on several threads at once.
class TraditionalToSimplified {
  public:
    // Reads t2s's dictionaries through OpenCC (a few milliseconds).
    TraditionalToSimplified();

    // False when OpenCC or its t2s configuration could not be opened, or the configuration is
    // not the one chain of dictionaries this converts by; texts then stay as given.
    bool Available() const { return available_; }

    // Converts valid UTF-8 in place.
    void Convert(Text& utf8) const {
        if (available_) replacer_.Replace(utf8);
    }

  private:
    bool Load();

    LongestMatchReplacer replacer_;
    bool available_ = false;
};

}  // namespace murvane
