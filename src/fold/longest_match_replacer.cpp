#include "fold/longest_match_replacer.h"

#include <absl/strings/string_view.h>

#include <algorithm>
#include <functional>

namespace murvane {
namespace {

// Stands for a byte that is no character of its own in UTF-8: no key holds it.
constexpr char32_t kStrayByte = 0xFFFFFFFF;

// The code point of the character of `length` bytes at `pos`, as CharLengthAt measured it.
char32_t CodePointAt(std::string_view utf8, std::size_t pos, std::size_t length) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    if (length == 1 && static_cast<unsigned char>(utf8[pos]) >= 0x80) return kStrayByte;
    char32_t codePoint = static_cast<unsigned char>(utf8[pos]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
    }
    return codePoint;
}

std::vector<char32_t> CodePointsOf(std::string_view utf8) {
    std::vector<char32_t> codePoints;
    for (std::size_t pos = 0; pos < utf8.size(); pos += CharLengthAt(utf8, pos)) {
        codePoints.push_back(CodePointAt(utf8, pos, CharLengthAt(utf8, pos)));
    }
    return codePoints;
}

}  // namespace

LongestMatchReplacer::LongestMatchReplacer()
    : changed_(std::make_unique<std::bitset<kPlaneSize>>()),
      startsPhrase_(std::make_unique<std::bitset<kPlaneSize>>()) {}

void LongestMatchReplacer::Add(std::string_view key, std::string_view replacement) {
    if (key.empty()) return;
    const std::size_t firstLength = CharLengthAt(key, 0);
    const char32_t first = CodePointAt(key, 0, firstLength);
    if (firstLength == key.size()) {
        if (!characters_.try_emplace(first, replacement).second) return;
    } else {
        if (!phrases_.try_emplace(Text(key), replacement).second) return;
        std::vector<std::size_t>& lengths = phraseLengthsFrom_[first];
        lengths.insert(std::upper_bound(lengths.begin(), lengths.end(), key.size(),
                                        std::greater<std::size_t>()),
                       key.size());
        if (first < kPlaneSize) startsPhrase_->set(first);
    }
    MarkChanges(key, replacement);
}

void LongestMatchReplacer::MarkChanges(std::string_view key, std::string_view replacement) {
    const std::vector<char32_t> from = CodePointsOf(key);
    const std::vector<char32_t> to = CodePointsOf(replacement);
    for (std::size_t i = 0; i < from.size(); ++i) {
        const bool changes = from.size() != to.size() || from[i] != to[i];
        if (changes && from[i] < kPlaneSize) changed_->set(from[i]);
    }
}

// Most replacements are as long in bytes as what they replace (a Chinese character for another):
// those are written over the text. From the first that is not, the text is made anew.
void LongestMatchReplacer::Replace(Text& utf8) const {
    if (!MayChange(utf8)) return;
    std::size_t pos = 0;
    Match match;
    for (; pos < utf8.size(); pos += match.length) {
        match = MatchAt(utf8, pos);
        if (match.replacement == nullptr) continue;
        if (match.replacement->size() != match.length) break;
        utf8.replace(pos, match.length, *match.replacement);
    }
    if (pos >= utf8.size()) return;
    Text replaced(utf8, 0, pos);
    for (; pos < utf8.size(); pos += match.length) {
        match = MatchAt(utf8, pos);
        if (match.replacement == nullptr) {
            replaced.append(utf8, pos, match.length);
        } else {
            replaced.append(*match.replacement);
        }
    }
    utf8 = std::move(replaced);
}

// A phrase may start with a character that no key changes: it keeps the characters after it
// from being replaced one by one.
LongestMatchReplacer::Match LongestMatchReplacer::MatchAt(std::string_view utf8,
                                                          std::size_t pos) const {
    const std::size_t length = CharLengthAt(utf8, pos);
    const char32_t codePoint = CodePointAt(utf8, pos, length);
    if (Marked(*startsPhrase_, codePoint)) {
        if (const Phrases::value_type* phrase = LongestPhraseAt(utf8, pos, codePoint)) {
            return {phrase->first.size(), &phrase->second};
        }
    }
    if (Marked(*changed_, codePoint)) {
        const auto character = characters_.find(codePoint);
        if (character != characters_.end()) return {length, &character->second};
    }
    return {length, nullptr};
}

// Beyond the first plane nothing is marked: those characters are always looked up.
bool LongestMatchReplacer::Marked(const std::bitset<kPlaneSize>& marks, char32_t codePoint) {
    return codePoint < kPlaneSize ? marks.test(codePoint) : codePoint != kStrayByte;
}

const LongestMatchReplacer::Phrases::value_type* LongestMatchReplacer::LongestPhraseAt(
    std::string_view utf8, std::size_t pos, char32_t first) const {
    const auto lengths = phraseLengthsFrom_.find(first);
    if (lengths == phraseLengthsFrom_.end()) return nullptr;
    for (const std::size_t length : lengths->second) {
        if (length > utf8.size() - pos) continue;
        // This abseil's string_view is its own type, the one its hash map looks up by.
        const auto phrase = phrases_.find(absl::string_view(utf8.data() + pos, length));
        if (phrase != phrases_.end()) return &*phrase;
    }
    return nullptr;
}

// Only a character that some key changes can make a text come out otherwise. Most texts are
// mostly ASCII: a byte of it is looked at without measuring a character.
bool LongestMatchReplacer::MayChange(std::string_view utf8) const {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte < 0x80) {
            if (changed_->test(byte)) return true;
            ++pos;
            continue;
        }
        const std::size_t length = CharLengthAt(utf8, pos);
        if (Marked(*changed_, CodePointAt(utf8, pos, length))) return true;
        pos += length;
    }
    return false;
}

}  // namespace murvane
