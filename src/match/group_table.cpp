#include "match/group_table.h"

namespace murvane {

const DuplicateGroup& GroupTable::At(int position) const {
    return groups_.at(static_cast<std::size_t>(position - 1));
}

void GroupTable::Append(DuplicateGroup group) {
    IndexNext(group.title);
    groups_.push_back(std::move(group));
}

void GroupTable::Append(DuplicateGroup group, const Text& key) {
    IndexNext(key);
    LeadTitleTo(group.title, key);
    groups_.push_back(std::move(group));
}

void GroupTable::IndexNext(const Text& key) {
    const int position = Count() + 1;
    auto [entry, isNew] = positionsByKey_.try_emplace(key, TitlePositions{position, {}});
    if (!isNew) entry->second.more.push_back(position);
}

void GroupTable::LeadTitleTo(const Text& title, const Text& key) {
    if (title != key) keyOfTitle_.try_emplace(title, key);
}

void GroupTable::AppendPath(int position, const Text& path) {
    groups_.at(static_cast<std::size_t>(position - 1)).paths.push_back(path);
}

int GroupTable::FirstWithKey(const Text& key) const {
    const auto found = positionsByKey_.find(key);
    return found == positionsByKey_.end() ? 0 : found->second.first;
}

std::vector<int> GroupTable::AllWithTitle(const Text& title) const {
    const auto found = positionsByKey_.find(KeyOf(title));
    if (found == positionsByKey_.end()) return {};
    std::vector<int> positions{found->second.first};
    positions.insert(positions.end(), found->second.more.begin(), found->second.more.end());
    return positions;
}

const Text& GroupTable::KeyOf(const Text& title) const {
    if (keyOfTitle_.empty()) return title;
    const auto found = keyOfTitle_.find(title);
    return found == keyOfTitle_.end() ? title : found->second;
}

void GroupTable::ResetToPlaceholder() {
    groups_.clear();
    positionsByKey_.clear();
    keyOfTitle_.clear();
    Append(DuplicateGroup{{Text()}, {}, {}});
}

}  // namespace murvane
