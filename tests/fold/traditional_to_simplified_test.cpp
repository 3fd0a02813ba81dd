// Our t2s conversion against OpenCC's own converter, text by text, over every key of its
// dictionaries, keys among neighbours, phrases that overlap or are cut short, and random texts.
#include "fold/traditional_to_simplified.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Dict.hpp>
#include <opencc/DictEntry.hpp>
#include <opencc/Lexicon.hpp>
#include <random>
#include <set>
#include <vector>

namespace murvane {
namespace {

std::vector<Text> CharactersOf(std::string_view utf8) {
    std::vector<Text> characters;
    for (std::size_t pos = 0; pos < utf8.size(); pos += CharLengthAt(utf8, pos)) {
        characters.emplace_back(utf8.substr(pos, CharLengthAt(utf8, pos)));
    }
    return characters;
}

Text Joined(const std::vector<Text>& characters, std::size_t begin, std::size_t end) {
    Text joined;
    for (std::size_t i = begin; i < end; ++i) joined += characters[i];
    return joined;
}

// OpenCC's t2s converter and what its dictionaries hold, read once for all tests.
struct OpenCCT2s {
    std::shared_ptr<opencc::Converter> converter;
    std::vector<Text> keys;
    std::vector<Text> phrases;     // the keys of two characters or more
    std::vector<Text> characters;  // every character of a key or of a value
};

const OpenCCT2s* LoadOpenCC() {
    auto loaded = std::make_unique<OpenCCT2s>();
    try {
        loaded->converter = opencc::Config().NewFromFile("t2s.json");
    } catch (const std::exception&) {
        return nullptr;
    }
    std::set<Text> characters;
    for (const auto& conversion : loaded->converter->GetConversionChain()->GetConversions()) {
        const opencc::LexiconPtr lexicon = conversion->GetDict()->GetLexicon();
        for (const auto& entry : *lexicon) {
            loaded->keys.push_back(entry->Key());
            if (CharactersOf(entry->Key()).size() > 1) loaded->phrases.push_back(entry->Key());
            for (const Text& text : {entry->Key(), entry->GetDefault()}) {
                for (Text& character : CharactersOf(text)) characters.insert(std::move(character));
            }
        }
    }
    loaded->characters.assign(characters.begin(), characters.end());
    return loaded.release();
}

const OpenCCT2s* OpenCC() {
    static const OpenCCT2s* const openCC = LoadOpenCC();
    return openCC;
}

const TraditionalToSimplified& Ours() {
    static const TraditionalToSimplified ours;
    return ours;
}

// Every text converts as OpenCC converts it; the first few that do not are shown.
void ExpectSameAsOpenCC(const std::vector<Text>& texts) {
    std::size_t mismatches = 0;
    for (const Text& text : texts) {
        Text ours = text;
        Ours().Convert(ours);
        const Text theirs = OpenCC()->converter->Convert(text);
        if (ours == theirs) continue;
        if (++mismatches <= 10) {
            ADD_FAILURE() << "'" << text << "': ours '" << ours << "', OpenCC's '" << theirs << "'";
        }
    }
    EXPECT_EQ(mismatches, 0u) << "of " << texts.size() << " texts";
}

class TraditionalToSimplifiedTest : public testing::Test {
  protected:
    void SetUp() override {
        if (OpenCC() == nullptr) GTEST_SKIP() << "OpenCC's t2s configuration is missing";
        // OpenCC opens t2s: a chain we could not read would leave Traditional unfolded.
        ASSERT_TRUE(Ours().Available());
        ASSERT_FALSE(OpenCC()->phrases.empty());
    }

    const Text& Any(const std::vector<Text>& texts) { return texts[random_() % texts.size()]; }

    std::mt19937 random_{20260613};
};

TEST_F(TraditionalToSimplifiedTest, EveryKeyAloneAndAmongNeighbours) {
    const std::vector<Text>& keys = OpenCC()->keys;
    const std::vector<Text>& characters = OpenCC()->characters;
    // ASCII, Simplified characters that no key changes, full-width punctuation.
    const std::vector<Text> others = {"a", " ", "1", "(", "的", "后来", "爱", "，", "ａ"};
    std::vector<Text> texts;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Text& key = keys[i];
        const Text& next = keys[(i + 1) % keys.size()];
        texts.insert(texts.end(), {
                                      key,
                                      key + key,
                                      key + next,
                                      Any(characters) + key + Any(characters),
                                      Any(others) + key + Any(others),
                                      Any(characters) + key + Any(others) + Any(characters),
                                  });
    }
    ExpectSameAsOpenCC(texts);
}

// Where one phrase's end is another's start, and phrases with characters missing at either end.
TEST_F(TraditionalToSimplifiedTest, OverlappingAndCutPhrases) {
    const std::vector<Text>& phrases = OpenCC()->phrases;
    std::vector<Text> texts;
    for (const Text& phrase : phrases) {
        const std::vector<Text> characters = CharactersOf(phrase);
        for (std::size_t cut = 1; cut < characters.size(); ++cut) {
            texts.push_back(Joined(characters, 0, cut));
            texts.push_back(Joined(characters, cut, characters.size()));
        }
    }
    for (const Text& one : phrases) {
        const std::vector<Text> oneCharacters = CharactersOf(one);
        for (const Text& other : phrases) {
            const std::vector<Text> otherCharacters = CharactersOf(other);
            for (std::size_t overlap = 1;
                 overlap < oneCharacters.size() && overlap < otherCharacters.size(); ++overlap) {
                const Text end =
                    Joined(oneCharacters, oneCharacters.size() - overlap, oneCharacters.size());
                if (end != Joined(otherCharacters, 0, overlap)) continue;
                const Text rest = Joined(otherCharacters, overlap, otherCharacters.size());
                texts.push_back(one + rest);
                texts.push_back(Any(OpenCC()->characters) + one + rest);
            }
        }
    }
    ExpectSameAsOpenCC(texts);
}

// Texts of up to twelve pieces, each a character of the dictionaries, a phrase, the start of a
// phrase, or ASCII.
TEST_F(TraditionalToSimplifiedTest, RandomTextsOfDictionaryCharactersAndPhrases) {
    const std::vector<Text> ascii = {"a", "Z", " ", "7", "-", "."};
    std::vector<Text> texts;
    for (int i = 0; i < 5000; ++i) {
        Text text;
        for (std::size_t pieces = 1 + random_() % 12; pieces > 0; --pieces) {
            switch (random_() % 4) {
                case 0:
                    text += Any(OpenCC()->characters);
                    break;
                case 1:
                    text += Any(OpenCC()->phrases);
                    break;
                case 2: {
                    const std::vector<Text> characters = CharactersOf(Any(OpenCC()->phrases));
                    text += Joined(characters, 0, 1 + random_() % characters.size());
                    break;
                }
                default:
                    text += Any(ascii);
            }
        }
        texts.push_back(text);
    }
    ExpectSameAsOpenCC(texts);
}

}  // namespace
}  // namespace murvane
