// What a scan saw of each file, by path. A scan adds a record for every file, and most scans
// end before anyone looks one up: so the records are kept in the order they came, and the index
// by path is made at the first lookup, catching up with the records added since at each later
// one. The scan itself then pays no hashing, no table probe and no table growth per file.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/file_identity.h"
#include "text/text.h"

namespace murvane {

// What the scan saw of one file, for the review and the disposal that follow it.
struct ScannedFile {
    std::optional<FileStamp> stamp;  // none when the file vanished before it was read
    Text artist;                     // the file's own raw artist
    // An earlier, physically different file of this scan shares every ticked criterion: the
    // only files that may be chosen automatically, or deleted.
    bool hasTwin = false;
    // The number of its combined key in MatchState::keys; none when it has no key.
    std::int32_t key = kNoKey;

    static constexpr std::int32_t kNoKey = -1;
};

class ScannedFiles {
  public:
    // A path added again replaces what was recorded of it. The record's number is the count of
    // records before it.
    void Add(const Text& path, ScannedFile file);
    // Only on the thread that adds: a lookup brings the index up to date.
    const ScannedFile* Find(const Text& path) const;
    // The number of the path's record; none when it was not added.
    std::optional<std::size_t> IndexOf(const Text& path) const;
    std::size_t Size() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    const Text& PathAt(std::size_t record) const { return records_[record].path; }
    ScannedFile& At(std::size_t record) { return records_[record].file; }
    const ScannedFile& At(std::size_t record) const { return records_[record].file; }
    void Clear();

  private:
    struct Record {
        Text path;
        ScannedFile file;
    };

    // A deque keeps each record, and so each path the index points into, where it is.
    std::deque<Record> records_;
    mutable absl::flat_hash_map<std::string_view, std::size_t> byPath_;
    mutable std::size_t indexed_ = 0;  // the records before this one are in the index
};

}  // namespace murvane
