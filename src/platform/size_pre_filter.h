// Only files of one size can share their bytes, so a file alone in its size never needs hashing.
// The first file of each size waits here, and is handed back to be hashed when a second file of
// that size comes; from then on each file of the size is hashed as it comes. The scan's matcher
// and the readers that hash ahead of it decide alike through this one rule.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <optional>
#include <utility>

namespace murvane {

template <class File>
class SizePreFilter {
  public:
    struct Arrival {
        bool firstOfSize = false;
        std::optional<File> waiting;  // the first file of the size, due now with the one at hand
    };

    // Notes a file of `size`. The first of its size is made by `make` and kept waiting; the
    // second one takes the waiting file out; later ones find none.
    template <class MakeFile>
    Arrival Arrive(long long size, MakeFile&& make) {
        auto [entry, inserted] = bySize_.try_emplace(size);
        if (inserted) {
            entry->second.emplace(make());
            return {true, std::nullopt};
        }
        return {false, std::exchange(entry->second, std::nullopt)};
    }

    // Keeps the file made by `make` waiting when no file of `size` came before; never takes the
    // waiting one out.
    template <class MakeFile>
    void KeepIfFirst(long long size, MakeFile&& make) {
        auto [entry, inserted] = bySize_.try_emplace(size);
        if (inserted) entry->second.emplace(make());
    }

    // The file of `size` still waiting, without taking it.
    const File* Waiting(long long size) const {
        const auto found = bySize_.find(size);
        return found == bySize_.end() || !found->second ? nullptr : &*found->second;
    }

    bool Empty() const { return bySize_.empty(); }
    void Clear() { bySize_.clear(); }

  private:
    absl::flat_hash_map<long long, std::optional<File>> bySize_;
};

}  // namespace murvane
