#include "fold/traditional_to_simplified.h"

#include <exception>
#include <list>
#include <memory>
#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Dict.hpp>
#include <opencc/DictEntry.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MaxMatchSegmentation.hpp>

namespace murvane {
namespace {

// Found in OpenCC's data directory.
constexpr const char* kConfiguration = "t2s.json";

// The dictionaries of a conversion in the order OpenCC asks them: where two hold the same key,
// the first one's value is taken.
std::list<opencc::DictPtr> DictionariesOf(const opencc::DictPtr& dict) {
    if (const auto group = std::dynamic_pointer_cast<opencc::DictGroup>(dict)) {
        return group->GetDicts();
    }
    return {dict};
}

}  // namespace

TraditionalToSimplified::TraditionalToSimplified() {
    try {
        available_ = Load();
    } catch (const std::exception&) {
        available_ = false;
    }
    if (!available_) replacer_ = LongestMatchReplacer();
}

// t2s is one conversion after a segmentation by longest phrases. Its phrases dictionary holds
// keys of two characters or more and comes first, its characters dictionary holds single ones:
// so a text converts as the longest phrase at each place, else the character's value. A key's
// first value is the one it takes.
bool TraditionalToSimplified::Load() {
    const std::shared_ptr<opencc::Converter> converter =
        opencc::Config().NewFromFile(kConfiguration);
    if (std::dynamic_pointer_cast<opencc::MaxMatchSegmentation>(converter->GetSegmentation()) ==
        nullptr) {
        return false;
    }
    const auto& conversions = converter->GetConversionChain()->GetConversions();
    if (conversions.size() != 1) return false;
    for (const opencc::DictPtr& dict : DictionariesOf(conversions.front()->GetDict())) {
        // A group of dictionaries makes its lexicon when asked: it lives as long as this.
        const opencc::LexiconPtr lexicon = dict->GetLexicon();
        for (const auto& entry : *lexicon) {
            replacer_.Add(entry->Key(), entry->GetDefault());
        }
    }
    return true;
}

}  // namespace murvane
