/*
 * Interns texts: the hash set holds only numbers, and its Hash and Equal reach each number's text
 * through the shared Store, so a string_view is hashed and compared against stored numbers without
 * building a Text. Add records the text in the Store before handing its number to the set, so the
 * set can hash that number when it rehashes.
 */
#include "text/text_pool.h"

#include <absl/hash/hash.h>

namespace murvane {

std::size_t TextPool::Hash::operator()(std::string_view text) const {
    return absl::Hash<std::string_view>{}(text);
}

// A number hashes as its text, so a number and a string_view of the same text meet in one bucket.
std::size_t TextPool::Hash::operator()(Id id) const {
    return (*this)(store->arena.At(store->refs[id]));
}

TextPool::TextPool()
    : store_(std::make_unique<Store>()), ids_(0, Hash{store_.get()}, Equal{store_.get()}) {
    Add("");
}

TextPool::Added TextPool::Add(std::string_view text) {
    bool isNew = false;
    // The lambda runs only when no equal text is stored; the new number is the count of texts so
    // far, e.g. 1 for the first text after "".
    const auto entry = ids_.lazy_emplace(text, [&](const auto& construct) {
        isNew = true;
        const auto id = static_cast<Id>(store_->refs.size());
        store_->refs.push_back(store_->arena.Add(text));
        construct(id);
    });
    return {*entry, isNew};
}

std::optional<TextPool::Id> TextPool::Find(std::string_view text) const {
    const auto found = ids_.find(text);
    if (found == ids_.end()) return std::nullopt;
    return *found;
}

void TextPool::Clear() {
    ids_.clear();
    store_->refs.clear();
    store_->arena.Clear();
    // Re-adds "" so that number 0 is the empty text again.
    Add("");
}

}  // namespace murvane
