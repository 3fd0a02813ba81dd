// What a scan remembers: its counters, the seen-sets, the group table and the main-list row of
// every listed title.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "match/group_table.h"
#include "match/seen_set.h"
#include "platform/file_identity.h"

namespace murvane {

// What the scan saw of one file, for the review and the disposal that follow it.
struct ScannedFile {
    std::optional<FileStamp> stamp;  // none when the file vanished before it was read
    Text artist;                     // the file's own raw artist
    // An earlier, physically different file of this scan shares every ticked criterion: the
    // only files that may be chosen automatically, or deleted.
    bool hasTwin = false;
};

struct MatchState {
    std::int32_t FilesSeenCount = 0;
    std::int32_t DuplicateCount = 0;
    GroupTable groupTable;
    SeenSet SeenFileNames;
    SeenSet SeenArtists;
    SeenSet SeenTitles;
    SeenSet ListedTitles;
    // The main-list row written for each key of ListedTitles; one row per listed title.
    std::unordered_map<Text, int> listedRows;
    // The first file of each combined key (every ticked value together).
    std::unordered_map<Text, FileId> firstOfKey;
    std::unordered_map<Text, ScannedFile> scannedFiles;  // by path
};

// What this scan saw of the path; none when it did not see it.
const ScannedFile* FindScanned(const MatchState& state, const Text& path);
// False for a path this scan did not see (a list left from an earlier scan).
bool HasTwin(const MatchState& state, const Text& path);

// Zeroes the counters, installs a table holding only the placeholder group, empties the sets.
void ResetScanState(MatchState& state);

}  // namespace murvane
