/*
 * Groups sit at 1-based positions in a deque, and each group's records form a chain through next_
 * from first to last; the empty path's link is kept apart. A key's first group is found by
 * indexing firstByKey_ with the key's text id, its later groups through more_, and keyOfTitle_
 * sends raw titles to their folded key.
 */
#include "match/group_table.h"

namespace murvane {

const GroupEntry& GroupTable::At(int position) const {
    // Position 1 is index 0; position 0 or one past Count makes at throw std::out_of_range.
    return groups_.at(static_cast<std::size_t>(position - 1));
}

std::vector<std::uint32_t> GroupTable::RecordsOf(int position) const {
    std::vector<std::uint32_t> records;
    records.reserve(At(position).size);
    ForEachRecord(position, [&](std::uint32_t record) { records.push_back(record); });
    return records;
}

void GroupTable::Append(std::uint32_t founder, TextPool::Id title, TextPool::Id artist,
                        TextPool::Id key) {
    const int position = Count() + 1;
    // The vector grows to reach the key's id, and new slots hold 0 for no group: key 7 on an empty
    // vector makes eight slots.
    if (key >= firstByKey_.size()) firstByKey_.resize(std::size_t{key} + 1, 0);
    if (firstByKey_[key] == 0) {
        firstByKey_[key] = position;
    } else {
        // Positions arrive ascending, so each list in more_ stays sorted and AllWithKey needs no
        // sort.
        more_[key].push_back(position);
    }
    LeadTitleTo(title, key);
    groups_.push_back(GroupEntry{founder, founder, 1, title, artist});
}

void GroupTable::LeadTitleTo(TextPool::Id title, TextPool::Id key) {
    // try_emplace keeps the first key a title was led to and ignores any later one.
    if (title != key) keyOfTitle_.try_emplace(title, key);
}

void GroupTable::AppendRecord(int position, std::uint32_t record) {
    GroupEntry& group = groups_.at(static_cast<std::size_t>(position - 1));
    // Links the old last record to the new one; the new record's own link reads kNone until a
    // later record is appended.
    NextOf(group.last) = record;
    group.last = record;
    ++group.size;
}

int GroupTable::FirstWithKey(TextPool::Id key) const {
    return key < firstByKey_.size() ? firstByKey_[key] : 0;
}

TextPool::Id GroupTable::KeyOf(TextPool::Id title) const {
    if (keyOfTitle_.empty()) return title;
    const auto found = keyOfTitle_.find(title);
    return found == keyOfTitle_.end() ? title : found->second;
}

std::vector<int> GroupTable::AllWithKey(TextPool::Id key) const {
    const int first = FirstWithKey(key);
    if (first == 0) return {};
    std::vector<int> positions{first};
    if (const auto more = more_.find(key); more != more_.end()) {
        positions.insert(positions.end(), more->second.begin(), more->second.end());
    }
    return positions;
}

void GroupTable::ResetToPlaceholder(TextPool::Id emptyText) {
    groups_.clear();
    next_.clear();
    nextOfEmptyPath_ = kNone;
    firstByKey_.clear();
    more_.clear();
    keyOfTitle_.clear();
    Append(kEmptyPath, emptyText, emptyText, emptyText);
}

std::uint32_t& GroupTable::NextOf(std::uint32_t record) {
    if (record == kEmptyPath) return nextOfEmptyPath_;
    if (record >= next_.size()) next_.resize(std::size_t{record} + 1, kNone);
    return next_[record];
}

std::uint32_t GroupTable::NextOf(std::uint32_t record) const {
    if (record == kEmptyPath) return nextOfEmptyPath_;
    return record < next_.size() ? next_[record] : kNone;
}

}  // namespace murvane
