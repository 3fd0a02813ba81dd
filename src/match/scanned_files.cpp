#include "match/scanned_files.h"

#include <absl/hash/hash.h>

namespace murvane {

std::size_t ScannedFiles::PathHash::operator()(std::string_view path) const {
    return absl::Hash<std::string_view>{}(path);
}

std::size_t ScannedFiles::PathHash::operator()(std::uint32_t record) const {
    return (*this)(files->PathAt(record));
}

ScannedFiles::ScannedFiles() : byPath_(0, PathHash{this}, PathEqual{this}) {}

void ScannedFiles::Add(std::string_view path, ScannedFile file) {
    records_.push_back(Record{file, paths_.Add(path)});
}

const ScannedFile* ScannedFiles::Find(std::string_view path) const {
    const std::optional<std::size_t> index = IndexOf(path);
    return index ? &records_[*index].file : nullptr;
}

std::optional<std::size_t> ScannedFiles::IndexOf(std::string_view path) const {
    CatchUpIndex();
    const auto found = byPath_.find(path);
    if (found == byPath_.end()) return std::nullopt;
    return *found;
}

// A later record of a path takes the place of the earlier one.
void ScannedFiles::CatchUpIndex() const {
    if (indexed_ < records_.size()) byPath_.reserve(records_.size());
    for (; indexed_ < records_.size(); ++indexed_) {
        const auto record = static_cast<std::uint32_t>(indexed_);
        const auto [entry, inserted] = byPath_.insert(record);
        if (!inserted) {
            byPath_.erase(entry);
            byPath_.insert(record);
        }
    }
}

void ScannedFiles::Clear() {
    byPath_.clear();
    records_.clear();
    paths_.Clear();
    indexed_ = 0;
}

}  // namespace murvane
