// What a scan remembers: its counters, the seen-sets, the group table and the main-list row of
// every listed title.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "match/group_table.h"
#include "match/scanned_files.h"
#include "match/seen_set.h"
#include "platform/content_pre_filter.h"
#include "platform/file_identity.h"
#include "properties/audio_properties.h"

namespace murvane {

// One file's value for each criterion, in the order they are tested. An empty value is never
// seen: an empty title, or a file whose bytes could not be read.
struct CriterionValues {
    Text fileName;
    Text title;   // trimmed
    Text artist;  // trimmed
    Text size;    // bytes, in decimal
    Text md5;     // 32 lower-case hex digits
};

// The first file of a size or of a signature, not hashed yet: it waits until a second file of
// that kind comes.
struct UnhashedFile {
    Text path;
    std::optional<FileStamp> stamp;
    CriterionValues values;  // all but the MD5
    std::size_t record = 0;  // its number in the scanned files
};

// The first physical file met with a combined key, and the number of that key.
struct FirstOfKey {
    FileId id;
    std::int32_t number = 0;
};

// The files of one combined key, by their numbers in the scanned files: the first met, and the
// copy that stays on disk when the others go.
struct KeyCopies {
    std::uint32_t first = 0;
    std::uint32_t kept = 0;  // kNoKept when no copy is fit to keep: then none goes

    static constexpr std::uint32_t kNoKept = UINT32_MAX;
};

// The copy of a key that stays, as the scan saw it: a deletion of another copy of the key goes
// ahead only while this file is still on disk as it was.
struct KeptCopy {
    Text path;
    FileStamp stamp;
    friend bool operator==(const KeptCopy&, const KeptCopy&) = default;
};

struct MatchState {
    std::int32_t FilesSeenCount = 0;
    std::int32_t DuplicateCount = 0;
    GroupTable groupTable;
    SeenSet SeenFileNames;
    SeenSet SeenArtists;
    SeenSet SeenTitles;
    SeenSet SeenSizes;
    SeenSet SeenMd5s;
    SeenSet ListedTitles;
    // The main-list row written for each key of ListedTitles; one row per listed title.
    absl::flat_hash_map<Text, int> listedRows;
    // The first file of each combined key (every ticked value together), and the copies of each.
    absl::flat_hash_map<Text, FirstOfKey> firstOfKey;
    std::vector<KeyCopies> keys;
    // The rule the kept copies were last chosen by (-1: the scan's own, the first met), and how
    // many files the scan had seen then.
    int keptRule = -1;
    std::size_t keptChosenAt = 0;
    // The audio properties of the files that were weighed or shown, by record number.
    absl::flat_hash_map<std::uint32_t, std::optional<AudioProperties>> properties;
    ScannedFiles scannedFiles;
    // Every size and signature met while MD5 is ticked, with the file of each still waiting.
    ContentPreFilter<UnhashedFile> unhashed;
};

// What this scan saw of the path; none when it did not see it.
const ScannedFile* FindScanned(const MatchState& state, const Text& path);
// False for a path this scan did not see (a list left from an earlier scan).
bool HasTwin(const MatchState& state, const Text& path);
// The copy of the path's key that stays on disk, when that is another file; none for a path
// without a key, for the kept copy itself and for a kept copy the scan could not stamp.
std::optional<KeptCopy> KeptCopyOf(const MatchState& state, const Text& path);

// Zeroes the counters, installs a table holding only the placeholder group, empties the sets.
void ResetScanState(MatchState& state);

}  // namespace murvane
