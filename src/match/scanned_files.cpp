/*
 * Keeps the scan's file records in arrival order and answers lookups by path. Each stamp is packed
 * into a Record: its path goes to an arena, its device to an index into `devices_`, and its state
 * to bit flags; At and IdAt unpack it. The path index is a set of record numbers that hashes and
 * compares through PathAt. It is built lazily by CatchUpIndex, which only IndexOf calls.
 */
#include "match/scanned_files.h"

#include <absl/hash/hash.h>

#include <stdexcept>

namespace murvane {

std::size_t ScannedFiles::PathHash::operator()(std::string_view path) const {
    return absl::Hash<std::string_view>{}(path);
}

// Hashing a record's path makes its hash equal that of the path string, so a string_view can be
// looked up among record numbers.
std::size_t ScannedFiles::PathHash::operator()(std::uint32_t record) const {
    return (*this)(files->PathAt(record));
}

ScannedFiles::ScannedFiles() : byPath_(0, PathHash{this}, PathEqual{this}) {}

void ScannedFiles::Add(std::string_view path, ScannedFile file) {
    Record record;
    if (file.stamp) {
        const FileStamp& stamp = *file.stamp;
        record.inode = stamp.id.inode;
        record.size = stamp.size;
        record.modifiedNs = stamp.modifiedNs;
        record.changedNs = stamp.changedNs;
        record.device = DeviceNumber(stamp.id.device);
        // This assignment overwrites `flags`, so the kHasTwin bit must be set after it.
        record.flags = kStamped | (stamp.regular ? kRegular : 0);
    }
    if (file.hasTwin) record.flags |= kHasTwin;
    record.artist = file.artist;
    record.key = file.key;
    record.path = paths_.Add(path);
    records_.push_back(record);
}

ScannedFile ScannedFiles::At(std::size_t index) const {
    const Record& record = records_[index];
    // A record without kStamped gives no stamp; its inode and size fields stay zero.
    ScannedFile file{std::nullopt, record.artist, (record.flags & kHasTwin) != 0, record.key};
    if ((record.flags & kStamped) != 0) {
        file.stamp = FileStamp{{devices_[record.device], record.inode},
                               record.size,
                               record.modifiedNs,
                               (record.flags & kRegular) != 0,
                               record.changedNs};
    }
    return file;
}

std::optional<FileId> ScannedFiles::IdAt(std::size_t index) const {
    const Record& record = records_[index];
    if ((record.flags & kStamped) == 0) return std::nullopt;
    return FileId{devices_[record.device], record.inode};
}

std::optional<ScannedFile> ScannedFiles::Find(std::string_view path) const {
    const std::optional<std::size_t> index = IndexOf(path);
    if (!index) return std::nullopt;
    return At(*index);
}

// The device of the record before is the likeliest.
std::uint16_t ScannedFiles::DeviceNumber(dev_t device) {
    for (std::size_t i = devices_.size(); i-- > 0;) {
        if (devices_[i] == device) return static_cast<std::uint16_t>(i);
    }
    // The new device takes index `size()`, so the table can hold up to 65536 devices, indexed 0 to
    // 65535.
    if (devices_.size() > UINT16_MAX) throw std::length_error("too many devices in one scan");
    devices_.push_back(device);
    return static_cast<std::uint16_t>(devices_.size() - 1);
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
        // An equal path is already indexed under an older number. For example, if a path was added
        // as record 3 and again as 9, the entry is erased and replaced by 9.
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
    devices_.clear();
    // With `indexed_` back at zero, the next lookup rebuilds the whole index.
    indexed_ = 0;
}

}  // namespace murvane
