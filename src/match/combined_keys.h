// The combined keys of a scan, numbered in the order first met, each with the values it stands
// for and its copies. A library has nearly as many keys as files: the table holds key numbers
// alone, four bytes a slot, and reaches each key's values through its entry, where a table of the
// values themselves would take twenty-four bytes a slot and copy them all at every growth.
#pragma once

#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "text/text_pool.h"

namespace murvane {

// The numbers of a file's ticked values in the scan's pool of texts (the size in decimal, the MD5
// as 32 lower-case hex digits); kNone for a value that is not ticked or is empty, as are the size
// and MD5 of a file whose bytes could not be read.
struct ValueIds {
    static constexpr TextPool::Id kNone = UINT32_MAX;
    TextPool::Id fileName = kNone;
    TextPool::Id title = kNone;
    TextPool::Id artist = kNone;
    TextPool::Id size = kNone;
    TextPool::Id md5 = kNone;
    friend bool operator==(const ValueIds&, const ValueIds&) = default;
    template <class H>
    friend H AbslHashValue(H hash, const ValueIds& ids) {
        return H::combine(std::move(hash), ids.fileName, ids.title, ids.artist, ids.size, ids.md5);
    }
};

// The files of one combined key, by their numbers in the scanned files: the first met, and the
// copy that stays on disk when the others go.
struct KeyCopies {
    std::uint32_t first = 0;
    std::uint32_t kept = 0;  // kNoKept when no copy is fit to keep: then none goes
    ValueIds values;

    static constexpr std::uint32_t kNoKept = UINT32_MAX;
};

class CombinedKeys {
  public:
    struct Joined {
        std::int32_t number = 0;
        bool isNew = false;
    };

    CombinedKeys();

    // The number of the key of `values`; a new key starts with `record` as its first and kept
    // copy.
    Joined Join(const ValueIds& values, std::uint32_t record);
    // Asks for the memory that joining `values` will read first.
    void Prefetch(const ValueIds& values) const { numbers_.prefetch(values); }
    // A key that no values lead to, as a test makes one by hand.
    void Append(KeyCopies copies) { store_->keys.push_back(copies); }
    std::size_t Size() const { return store_->keys.size(); }
    bool Empty() const { return store_->keys.empty(); }
    KeyCopies& operator[](std::size_t number) { return store_->keys[number]; }
    const KeyCopies& operator[](std::size_t number) const { return store_->keys[number]; }
    void Clear();

  private:
    struct Store {
        std::deque<KeyCopies> keys;  // by number
    };
    struct Hash {
        using is_transparent = void;
        const Store* store;
        std::size_t operator()(const ValueIds& values) const;
        std::size_t operator()(std::int32_t number) const;
    };
    struct Equal {
        using is_transparent = void;
        const Store* store;
        const ValueIds& ValuesOf(std::int32_t number) const {
            return store->keys[static_cast<std::size_t>(number)].values;
        }
        bool operator()(std::int32_t a, std::int32_t b) const { return ValuesOf(a) == ValuesOf(b); }
        bool operator()(std::int32_t number, const ValueIds& values) const {
            return ValuesOf(number) == values;
        }
        bool operator()(const ValueIds& values, std::int32_t number) const {
            return ValuesOf(number) == values;
        }
    };

    std::unique_ptr<Store> store_;
    absl::flat_hash_set<std::int32_t, Hash, Equal> numbers_;
};

}  // namespace murvane
