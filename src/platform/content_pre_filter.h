// Only files of one size can share their bytes, and of those only files whose first and last
// blocks agree (platform/ends_digest.h), so a file alone in its size is never read further, and a
// file alone in its signature (size and ends) is never hashed whole.
// One rule serves both steps: the first file of a kind waits, and is handed back when a second
// file of that kind comes; from then on each file of the kind goes on as it comes. A file goes
// from its size to its signature once its size is shared: the waiting first one of the size is
// handed back to have its ends read, and joins the signatures before the file at hand. The
// scan's matcher and the readers that hash ahead of it decide alike through this one rule.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <optional>
#include <utility>

#include "platform/ends_digest.h"

namespace murvane {

// The first file of each kind, kept until a second one of the kind comes.
template <class Kind, class File>
class FirstOfKind {
  public:
    struct Arrival {
        bool first = false;
        std::optional<File> waiting;  // the first file of the kind, due now with the one at hand
    };

    // Notes a file of `kind`. The first of its kind is made by `make` and kept waiting; the
    // second one takes the waiting file out; later ones find none.
    template <class MakeFile>
    Arrival Arrive(const Kind& kind, MakeFile&& make) {
        auto [entry, inserted] = byKind_.try_emplace(kind);
        if (inserted) {
            entry->second.emplace(make());
            return {true, std::nullopt};
        }
        return {false, std::exchange(entry->second, std::nullopt)};
    }

    // Keeps the file made by `make` waiting when no file of `kind` came before; never takes the
    // waiting one out.
    template <class MakeFile>
    void KeepIfFirst(const Kind& kind, MakeFile&& make) {
        auto [entry, inserted] = byKind_.try_emplace(kind);
        if (inserted) entry->second.emplace(make());
    }

    // The file of `kind` still waiting, without taking it.
    const File* Waiting(const Kind& kind) const {
        const auto found = byKind_.find(kind);
        return found == byKind_.end() || !found->second ? nullptr : &*found->second;
    }

    bool Empty() const { return byKind_.empty(); }
    void Clear() { byKind_.clear(); }

  private:
    absl::flat_hash_map<Kind, std::optional<File>> byKind_;
};

template <class File>
struct ContentPreFilter {
    // Every size met; a file waits here until its size is shared.
    FirstOfKind<long long, File> bySize;
    // Every signature met among the shared sizes; a file waits here until its signature is
    // shared, and only then is it hashed whole.
    FirstOfKind<ContentSignature, File> bySignature;

    bool Empty() const { return bySize.Empty() && bySignature.Empty(); }
    void Clear() {
        bySize.Clear();
        bySignature.Clear();
    }
};

}  // namespace murvane
