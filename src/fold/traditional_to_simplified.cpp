#include "fold/traditional_to_simplified.h"

#include <exception>
#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Dict.hpp>
#include <opencc/DictEntry.hpp>
#include <opencc/Lexicon.hpp>
#include <vector>

namespace murvane {
namespace {

// Found in OpenCC's data directory.
constexpr const char* kConfiguration = "t2s.json";

// The code point of the valid UTF-8 character of `length` bytes at `pos`.
char32_t CodePointAt(std::string_view utf8, std::size_t pos, std::size_t length) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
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

TraditionalToSimplified::TraditionalToSimplified()
    : changed_(std::make_unique<std::bitset<kPlaneSize>>()) {
    try {
        converter_ = opencc::Config().NewFromFile(kConfiguration);
        MarkChangedCharacters();
    } catch (const std::exception&) {
        converter_.reset();
    }
}

TraditionalToSimplified::~TraditionalToSimplified() = default;

void TraditionalToSimplified::Convert(Text& utf8) const {
    if (converter_ == nullptr || !MayChange(utf8)) return;
    try {
        utf8 = converter_->Convert(utf8);
    } catch (const std::exception&) {
        // The text stays as it was: a spelling left unfolded only keeps two songs apart.
    }
}

// The conversion cuts a text into dictionary keys and single characters and puts each key's
// first value in its place: a text without any character that some entry changes comes out
// as it went in.
void TraditionalToSimplified::MarkChangedCharacters() {
    for (const auto& conversion : converter_->GetConversionChain()->GetConversions()) {
        // A group of dictionaries makes its lexicon when asked: it lives as long as this.
        const auto lexicon = conversion->GetDict()->GetLexicon();
        for (const auto& entry : *lexicon) {
            MarkChanges(entry->Key(), entry->GetDefault());
        }
    }
}

void TraditionalToSimplified::MarkChanges(std::string_view key, std::string_view value) {
    const std::vector<char32_t> from = CodePointsOf(key);
    const std::vector<char32_t> to = CodePointsOf(value);
    for (std::size_t i = 0; i < from.size(); ++i) {
        // Beyond the first plane nothing is marked: such characters always count as changed.
        const bool changes = from.size() != to.size() || from[i] != to[i];
        if (changes && from[i] < kPlaneSize) changed_->set(from[i]);
    }
}

bool TraditionalToSimplified::MayChange(std::string_view utf8) const {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t length = CharLengthAt(utf8, pos);
        if (length > 1) {
            const char32_t codePoint = CodePointAt(utf8, pos, length);
            if (codePoint >= kPlaneSize || changed_->test(codePoint)) return true;
        }
        pos += length;
    }
    return false;
}

}  // namespace murvane
