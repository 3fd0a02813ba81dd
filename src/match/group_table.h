// The scan's groups of files that share a song title, in the order they were founded, with an
// index from a title key to the groups carrying it so that a lookup does not grow with the
// table. The key is the raw title, or its folded spelling in a scan that folds spellings; the
// raw titles that such a scan shows lead to their key.
// Nearly every file of a library founds a group of its own, so a group is kept small: its files
// are record numbers of the scanned files, chained one to the next, and its texts are numbers in
// the scan's pool of texts.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "text/text_pool.h"

namespace murvane {

struct GroupEntry {
    std::uint32_t first = 0;  // the founder's record
    std::uint32_t last = 0;   // the latest duplicate's record, or the founder's
    std::uint32_t size = 1;   // how many files
    TextPool::Id title = 0;   // the founder's raw title
    TextPool::Id artist = 0;  // the founder's raw artist
};

class GroupTable {
  public:
    // The placeholder group's one file, which is no file: an empty path.
    static constexpr std::uint32_t kEmptyPath = UINT32_MAX;

    // Positions count from 1, as readers of the table address it.
    int Count() const { return static_cast<int>(groups_.size()); }
    const GroupEntry& At(int position) const;
    // The group's records, founder first, then duplicates in the order found.
    std::vector<std::uint32_t> RecordsOf(int position) const;
    template <class Visit>
    void ForEachRecord(int position, Visit&& visit) const {
        const GroupEntry& group = At(position);
        std::uint32_t record = group.first;
        for (std::uint32_t i = 0; i < group.size; ++i, record = NextOf(record)) visit(record);
    }

    // The group of one file is found by `key`, and so is every group of the same key; its title
    // leads to the key when it is another text.
    void Append(std::uint32_t founder, TextPool::Id title, TextPool::Id artist, TextPool::Id key);
    // Lookups of `title` look for `key`.
    void LeadTitleTo(TextPool::Id title, TextPool::Id key);
    void AppendRecord(int position, std::uint32_t record);
    // Position of the first group of that key; 0 when none.
    int FirstWithKey(TextPool::Id key) const;
    // The key a title leads to: the title itself unless a scan that folds made it lead elsewhere.
    TextPool::Id KeyOf(TextPool::Id title) const;
    // Positions of every group with that key, ascending.
    std::vector<int> AllWithKey(TextPool::Id key) const;
    // A table that holds only the placeholder group: the empty path, under the empty text.
    void ResetToPlaceholder(TextPool::Id emptyText);

  private:
    std::uint32_t& NextOf(std::uint32_t record);
    std::uint32_t NextOf(std::uint32_t record) const;

    static constexpr std::uint32_t kNone = UINT32_MAX - 1;

    // A deque grows without moving the groups it holds or doubling its memory.
    std::deque<GroupEntry> groups_;
    // By record: the next record of its group, or kNone.
    std::deque<std::uint32_t> next_;
    std::uint32_t nextOfEmptyPath_ = kNone;
    // By key: the first group's position, 0 for none. Most keys have one group; the rare later
    // ones wait in `more_`.
    std::vector<std::int32_t> firstByKey_;
    absl::flat_hash_map<TextPool::Id, std::vector<int>> more_;
    // Empty unless the scan folds spellings: each raw title whose key is not itself.
    absl::flat_hash_map<TextPool::Id, TextPool::Id> keyOfTitle_;
};

}  // namespace murvane
