// What a scan saw of each file, by path. A scan adds a record for every file, and most scans
// end before anyone looks one up: so the records are kept in the order they came, and the index
// by path is made at the first lookup, catching up with the records added since at each later
// one. The scan itself then pays no hashing, no table probe and no table growth per file.
// A library may hold a million files: a record is packed into 48 bytes (its stamp with the device
// as a number in a short table), its path sits end to end with the others in an arena, and its
// artist is a number in the scan's pool of texts.
#pragma once

#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"
#include "text/text.h"
#include "text/text_arena.h"
#include "text/text_pool.h"

namespace murvane {

// What the scan saw of one file, for the review and the disposal that follow it.
struct ScannedFile {
    std::optional<FileStamp> stamp;  // none when the file vanished before it was read
    TextPool::Id artist = 0;         // the file's own raw artist, in MatchState::texts
    // An earlier, physically different file of this scan shares every ticked criterion: the
    // only files that may be chosen automatically, or deleted.
    bool hasTwin = false;
    // The number of its combined key in MatchState::keys; none when it has no key.
    std::int32_t key = kNoKey;

    static constexpr std::int32_t kNoKey = -1;
};

class ScannedFiles {
  public:
    ScannedFiles();

    // A path added again replaces what was recorded of it. The record's number is the count of
    // records before it.
    void Add(std::string_view path, ScannedFile file);
    // Only on the thread that adds: a lookup brings the index up to date.
    std::optional<ScannedFile> Find(std::string_view path) const;
    // The number of the path's record; none when it was not added.
    std::optional<std::size_t> IndexOf(std::string_view path) const;
    std::size_t Size() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    std::string_view PathAt(std::size_t record) const { return paths_.At(records_[record].path); }
    ScannedFile At(std::size_t record) const;
    std::int32_t KeyAt(std::size_t record) const { return records_[record].key; }
    // The identity of the record's file; none when the scan could not stamp it.
    std::optional<FileId> IdAt(std::size_t record) const;
    void SetKey(std::size_t record, std::int32_t key) { records_[record].key = key; }
    void Clear();

  private:
    struct Record {
        ino_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;
        TextArena::Ref path = 0;
        TextPool::Id artist = 0;
        std::int32_t key = ScannedFile::kNoKey;
        std::uint16_t device = 0;  // in devices_
        std::uint8_t flags = 0;
    };
    static_assert(sizeof(Record) == 48, "one per file of a library");
    static constexpr std::uint8_t kStamped = 1;
    static constexpr std::uint8_t kRegular = 2;
    static constexpr std::uint8_t kHasTwin = 4;

    // The index holds record numbers and reaches their paths through the arena.
    struct PathHash {
        using is_transparent = void;
        const ScannedFiles* files;
        std::size_t operator()(std::string_view path) const;
        std::size_t operator()(std::uint32_t record) const;
    };
    struct PathEqual {
        using is_transparent = void;
        const ScannedFiles* files;
        bool operator()(std::uint32_t a, std::uint32_t b) const {
            return files->PathAt(a) == files->PathAt(b);
        }
        bool operator()(std::uint32_t record, std::string_view path) const {
            return files->PathAt(record) == path;
        }
        bool operator()(std::string_view path, std::uint32_t record) const {
            return files->PathAt(record) == path;
        }
    };

    // The index's hash and comparison point back here, so the files never move.
    ScannedFiles(const ScannedFiles&) = delete;
    ScannedFiles& operator=(const ScannedFiles&) = delete;

    void CatchUpIndex() const;
    std::uint16_t DeviceNumber(dev_t device);

    std::deque<Record> records_;
    TextArena paths_;
    std::vector<dev_t> devices_;  // a scan meets few: a number each
    mutable absl::flat_hash_set<std::uint32_t, PathHash, PathEqual> byPath_;
    mutable std::size_t indexed_ = 0;  // the records before this one are in the index
};

}  // namespace murvane
