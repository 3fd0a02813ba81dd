// What a scan remembers: its counters, the seen-sets, the group table and the main-list row of
// every listed title.
#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "match/combined_keys.h"
#include "match/group_table.h"
#include "match/scanned_files.h"
#include "match/seen_values.h"
#include "platform/content_pre_filter.h"
#include "platform/file_identity.h"
#include "properties/audio_properties.h"
#include "text/text_pool.h"

namespace murvane {

// A file's texts for the criteria compared as text. An empty value is never seen: an empty title
// or artist.
struct CriterionValues {
    Text fileName;
    Text title;   // trimmed
    Text artist;  // trimmed
};

// The first file of a size or of a signature, not hashed yet: it waits until a second file of
// that kind comes. Its path and stamp are in its record.
struct UnhashedFile {
    std::uint32_t record = 0;  // its number in the scanned files
    ValueIds ids;              // all but the MD5
};

// The copy of a key that stays, as the scan saw it: a deletion of another copy of the key goes
// ahead only while this file is still on disk as it was.
struct KeptCopy {
    Text path;
    FileStamp stamp;
    friend bool operator==(const KeptCopy&, const KeptCopy&) = default;
};

// A group as the lists show it: its paths, founder first, each with its record (none for the
// placeholder's empty path), and the founder's raw title and artist.
struct DuplicateGroup {
    std::vector<Text> paths;
    std::vector<std::uint32_t> records;
    Text title;
    Text artist;
};

// What the scan keeps, and why (a library may have a million files):
// - every file's record (ScannedFiles: its stamp for the disposal's checks, its path, its artist,
//   its key and whether an earlier copy shares it);
// - each distinct title, artist, name, size and MD5 once, in `texts`, with the criteria that met
//   it in `seen`;
// - the groups by title (GroupTable: record numbers and text numbers);
// - one combined key per distinct set of ticked values, with its first and kept copy
//   (CombinedKeys).
struct MatchState {
    std::int32_t FilesSeenCount = 0;
    std::int32_t DuplicateCount = 0;
    GroupTable groupTable;
    TextPool texts;
    SeenValues seen;
    // The main-list row written for each listed title key; one row per listed title.
    absl::flat_hash_map<TextPool::Id, int> listedRows;
    // Each combined key (every ticked value together), with the copies of each.
    CombinedKeys keys;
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
std::optional<ScannedFile> FindScanned(const MatchState& state, const Text& path);
// False for a path this scan did not see (a list left from an earlier scan).
bool HasTwin(const MatchState& state, const Text& path);
// The copy of the path's key that stays on disk, when that is another file; none for a path
// without a key, for the kept copy itself and for a kept copy the scan could not stamp.
std::optional<KeptCopy> KeptCopyOf(const MatchState& state, const Text& path);

// The group at `position`, with its paths and texts.
DuplicateGroup GroupAt(const MatchState& state, int position);
// The path of a group's record: empty for the placeholder's.
std::string_view GroupPathAt(const MatchState& state, std::uint32_t record);
// Positions of every group with the title's key (the title itself, byte for byte, unless it leads
// to a key), ascending; the first of them, 0 when none.
std::vector<int> GroupsWithTitle(const MatchState& state, std::string_view title);
int FirstGroupWithTitle(const MatchState& state, std::string_view title);
// The raw artist the scan read from the record's file.
std::string_view ArtistAt(const MatchState& state, std::size_t record);

// Zeroes the counters, installs a table holding only the placeholder group, empties the sets.
void ResetScanState(MatchState& state);

}  // namespace murvane
