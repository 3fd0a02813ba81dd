/*
 * Artists are folded once per raw text and kept for the cache's life, while titles and file names
 * are folded again on each call into one buffer that the next call overwrites.
 */
#include "fold/fold_cache.h"

namespace murvane {

const Text& FoldCache::Fold(const Text& text, FoldKind kind) {
    if (kind != FoldKind::Artist) {
        folded_ = folder_.Fold(text, kind);
        return folded_;
    }
    const auto [entry, isNew] = artists_.try_emplace(text);
    if (isNew) entry->second = folder_.Fold(text, kind);
    return entry->second;
}

}  // namespace murvane
