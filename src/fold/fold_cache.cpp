#include "fold/fold_cache.h"

namespace murvane {

const Text& FoldCache::Fold(const Text& text, FoldKind kind) {
    auto& folded = folded_[static_cast<std::size_t>(kind)];
    const auto [entry, isNew] = folded.try_emplace(text);
    if (isNew) entry->second = folder_.Fold(text, kind);
    return entry->second;
}

}  // namespace murvane
