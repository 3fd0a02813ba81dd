#include "match/scanned_files.h"

namespace murvane {

void ScannedFiles::Add(const Text& path, ScannedFile file) {
    records_.push_back(Record{path, std::move(file)});
}

const ScannedFile* ScannedFiles::Find(const Text& path) const {
    const std::optional<std::size_t> index = IndexOf(path);
    return index ? &records_[*index].file : nullptr;
}

std::optional<std::size_t> ScannedFiles::IndexOf(const Text& path) const {
    if (indexed_ < records_.size()) byPath_.reserve(records_.size());
    for (; indexed_ < records_.size(); ++indexed_) {
        byPath_.insert_or_assign(std::string_view(records_[indexed_].path), indexed_);
    }
    const auto found = byPath_.find(std::string_view(path));
    if (found == byPath_.end()) return std::nullopt;
    return found->second;
}

void ScannedFiles::Clear() {
    byPath_.clear();
    records_.clear();
    indexed_ = 0;
}

}  // namespace murvane
