// Replaces the keys of a table in a text, longest first: at every position the longest phrase
// that starts there, else the character's own replacement, else the character as it is. This is
// how OpenCC's t2s converts (see traditional_to_simplified.h), done from tables in memory, which
// costs a small share of what a trip through OpenCC does.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <bitset>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace murvane {

// Filled once, then only read: Replace may run on several threads at once.
class LongestMatchReplacer {
  public:
    LongestMatchReplacer();

    // `key` is valid UTF-8 of one character or more. A key added again keeps its first
    // replacement.
    void Add(std::string_view key, std::string_view replacement);

    // Replaces valid UTF-8 in place. A text without any character that some key changes is left
    // as it is without being copied.
    void Replace(Text& utf8) const;

  private:
    static constexpr std::size_t kPlaneSize = 0x10000;
    using Phrases = absl::flat_hash_map<Text, Text>;

    // The key found at a place in a text: its length in bytes, and its replacement (null when
    // the character there stays as it is).
    struct Match {
        std::size_t length = 0;
        const Text* replacement = nullptr;
    };

    void MarkChanges(std::string_view key, std::string_view replacement);
    bool MayChange(std::string_view utf8) const;
    Match MatchAt(std::string_view utf8, std::size_t pos) const;
    // The longest phrase at `pos`, whose first character is `first`; null if none starts there.
    const Phrases::value_type* LongestPhraseAt(std::string_view utf8, std::size_t pos,
                                               char32_t first) const;
    // True for a character marked in `marks`, and for any character beyond the first plane.
    static bool Marked(const std::bitset<kPlaneSize>& marks, char32_t codePoint);

    absl::flat_hash_map<char32_t, Text> characters_;
    Phrases phrases_;
    // The lengths in bytes of the phrases that start with a character, longest first. Of two
    // keys found at one place in a text, one is the start of the other: the longer in bytes is
    // the longer in characters.
    absl::flat_hash_map<char32_t, std::vector<std::size_t>> phraseLengthsFrom_;
    // Characters of the Basic Multilingual Plane that some key changes, and those that start a
    // phrase; the others are passed without a look into the tables. Beyond that plane every
    // character is looked up.
    std::unique_ptr<std::bitset<kPlaneSize>> changed_;
    std::unique_ptr<std::bitset<kPlaneSize>> startsPhrase_;
};

}  // namespace murvane
