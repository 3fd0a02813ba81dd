// Each distinct text once, numbered in the order first added: a library repeats its artists on
// thousands of files, and a scan compares texts that it can then compare by number. The numbers
// are dense, so that what a scan notes of each text can sit in a plain array beside the pool.
// Number 0 is always the empty text, so that a number left at its default names a text.
#pragma once

#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "text/text_arena.h"

namespace murvane {

class TextPool {
  public:
    using Id = std::uint32_t;
    struct Added {
        Id id = 0;
        bool isNew = false;
    };

    static constexpr Id kEmpty = 0;

    TextPool();

    Added Add(std::string_view text);
    std::optional<Id> Find(std::string_view text) const;
    std::string_view At(Id id) const { return store_->arena.At(store_->refs[id]); }
    std::size_t Size() const { return store_->refs.size(); }
    // Asks for the memory that adding or finding `text` will read first.
    void Prefetch(std::string_view text) const { ids_.prefetch(text); }
    // Keeps only the empty text.
    void Clear();

  private:
    // The texts, where the table's hash and comparison can reach them however the pool moves.
    struct Store {
        TextArena arena;
        std::deque<TextArena::Ref> refs;  // by number; grows without copying itself
    };
    struct Hash {
        using is_transparent = void;
        const Store* store;
        std::size_t operator()(std::string_view text) const;
        std::size_t operator()(Id id) const;
    };
    struct Equal {
        using is_transparent = void;
        const Store* store;
        bool operator()(Id a, Id b) const { return a == b; }
        bool operator()(Id id, std::string_view text) const { return TextOf(id) == text; }
        bool operator()(std::string_view text, Id id) const { return TextOf(id) == text; }
        std::string_view TextOf(Id id) const { return store->arena.At(store->refs[id]); }
    };

    std::unique_ptr<Store> store_;
    absl::flat_hash_set<Id, Hash, Equal> ids_;
};

}  // namespace murvane
