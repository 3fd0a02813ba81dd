// The scan's groups of files that share a song title, in the order they were founded, with an
// index from a title key to the groups carrying it so that a lookup does not grow with the
// table. The key is the raw title, or its folded spelling in a scan that folds spellings; the
// raw titles that such a scan shows lead to their key.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstddef>
#include <deque>
#include <vector>

#include "text/text.h"

namespace murvane {

struct DuplicateGroup {
    std::vector<Text> paths;  // the founder first, then duplicates in the order found
    Text title;               // the founder's raw title
    Text artist;              // the founder's raw artist
};

class GroupTable {
  public:
    // Positions count from 1, as readers of the table address it.
    int Count() const { return static_cast<int>(groups_.size()); }
    const DuplicateGroup& At(int position) const;

    // The group is found by its own title.
    void Append(DuplicateGroup group);
    // The group is found by `key`, and so is every group of the same key.
    void Append(DuplicateGroup group, const Text& key);
    // Lookups of `title` look for `key`.
    void LeadTitleTo(const Text& title, const Text& key);
    void AppendPath(int position, const Text& path);
    // Position of the first group of that key; 0 when none.
    int FirstWithKey(const Text& key) const;
    // Position of the first group whose key is the title's (the title itself, byte for byte,
    // unless it leads to a key); 0 when none.
    int FirstWithTitle(const Text& title) const { return FirstWithKey(KeyOf(title)); }
    // Asks for the memory that a lookup of `key` will read (see SeenSet::Prefetch).
    void PrefetchKey(const Text& key) const { positionsByKey_.prefetch(key); }
    // Positions of every group with the title's key, ascending.
    std::vector<int> AllWithTitle(const Text& title) const;
    // A table that holds only the placeholder group: one empty path, empty texts.
    void ResetToPlaceholder();

  private:
    // Files the group about to be appended under `key`.
    void IndexNext(const Text& key);
    const Text& KeyOf(const Text& title) const;

    // Most titles have one group; the rare later ones wait in `more`, which then allocates.
    struct TitlePositions {
        int first = 0;
        std::vector<int> more;
    };

    // A deque grows without moving the groups it holds or doubling its memory.
    std::deque<DuplicateGroup> groups_;
    absl::flat_hash_map<Text, TitlePositions> positionsByKey_;
    // Empty unless the scan folds spellings: each raw title whose key is not itself.
    absl::flat_hash_map<Text, Text> keyOfTitle_;
};

}  // namespace murvane
