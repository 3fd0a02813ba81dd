/*
 * Stores key numbers in a hash set whose hash and equality read each number's values from the
 * store, so a key found by its values and a key found by its number hash alike, and Join adds a
 * key only when no equal values are numbered yet.
 */
#include "match/combined_keys.h"

#include <absl/hash/hash.h>

namespace murvane {

std::size_t CombinedKeys::Hash::operator()(const ValueIds& values) const {
    return absl::Hash<ValueIds>{}(values);
}

std::size_t CombinedKeys::Hash::operator()(std::int32_t number) const {
    return (*this)(store->keys[static_cast<std::size_t>(number)].values);
}

CombinedKeys::CombinedKeys()
    : store_(std::make_unique<Store>()), numbers_(0, Hash{store_.get()}, Equal{store_.get()}) {}

CombinedKeys::Joined CombinedKeys::Join(const ValueIds& values, std::uint32_t record) {
    bool isNew = false;
    const auto entry = numbers_.lazy_emplace(values, [&](const auto& construct) {
        isNew = true;
        const auto number = static_cast<std::int32_t>(store_->keys.size());
        // The new number is the store's size before the push, so keys are numbered 0, 1, 2 in the
        // order first met.
        store_->keys.push_back(KeyCopies{record, record, values});
        construct(number);
    });
    return {*entry, isNew};
}

void CombinedKeys::Clear() {
    numbers_.clear();
    store_->keys.clear();
}

}  // namespace murvane
