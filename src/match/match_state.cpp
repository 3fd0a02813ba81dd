/*
 * Answers questions about the current scan from its state: a path's record, its key's kept copy, a
 * group's paths and texts, and the groups that carry a title. ResetScanState empties all of it
 * before a new scan.
 */
#include "match/match_state.h"

namespace murvane {

std::optional<ScannedFile> FindScanned(const MatchState& state, const Text& path) {
    return state.scannedFiles.Find(path);
}

bool HasTwin(const MatchState& state, const Text& path) {
    const std::optional<ScannedFile> scanned = FindScanned(state, path);
    return scanned && scanned->hasTwin;
}

std::optional<KeptCopy> KeptCopyOf(const MatchState& state, const Text& path) {
    const std::optional<std::size_t> record = state.scannedFiles.IndexOf(path);
    if (!record) return std::nullopt;
    const std::int32_t key = state.scannedFiles.KeyAt(*record);
    if (key == ScannedFile::kNoKey) return std::nullopt;
    const std::uint32_t kept = state.keys[static_cast<std::size_t>(key)].kept;
    // Gives none when the path is itself the kept copy or its key keeps none; a kept file without
    // a stamp gives none too.
    if (kept == KeyCopies::kNoKept || kept == *record) return std::nullopt;
    const ScannedFile keptFile = state.scannedFiles.At(kept);
    if (!keptFile.stamp) return std::nullopt;
    return KeptCopy{Text(state.scannedFiles.PathAt(kept)), *keptFile.stamp};
}

DuplicateGroup GroupAt(const MatchState& state, int position) {
    const GroupEntry& entry = state.groupTable.At(position);
    DuplicateGroup group{{},
                         state.groupTable.RecordsOf(position),
                         Text(state.texts.At(entry.title)),
                         Text(state.texts.At(entry.artist))};
    group.paths.reserve(group.records.size());
    for (const std::uint32_t record : group.records) {
        group.paths.emplace_back(GroupPathAt(state, record));
    }
    return group;
}

std::string_view GroupPathAt(const MatchState& state, std::uint32_t record) {
    // kEmptyPath belongs only to the placeholder group and has no entry among the scanned files.
    return record == GroupTable::kEmptyPath ? std::string_view()
                                            : state.scannedFiles.PathAt(record);
}

std::vector<int> GroupsWithTitle(const MatchState& state, std::string_view title) {
    // A title that was never added to the pool cannot belong to any group, so the lookup stops
    // before reaching the table.
    const std::optional<TextPool::Id> id = state.texts.Find(title);
    if (!id) return {};
    // The raw title goes through KeyOf, so in a scan that folds spellings it finds the groups of
    // its folded key.
    return state.groupTable.AllWithKey(state.groupTable.KeyOf(*id));
}

int FirstGroupWithTitle(const MatchState& state, std::string_view title) {
    const std::optional<TextPool::Id> id = state.texts.Find(title);
    return id ? state.groupTable.FirstWithKey(state.groupTable.KeyOf(*id)) : 0;
}

std::string_view ArtistAt(const MatchState& state, std::size_t record) {
    return state.texts.At(state.scannedFiles.At(record).artist);
}

void ResetScanState(MatchState& state) {
    state.FilesSeenCount = 0;
    state.DuplicateCount = 0;
    state.texts.Clear();
    state.seen.Clear();
    // The table restarts holding the placeholder group at position 1, so the first real group
    // lands at position 2.
    state.groupTable.ResetToPlaceholder(TextPool::kEmpty);
    state.listedRows.clear();
    state.keys.Clear();
    state.keptRule = -1;
    state.keptChosenAt = 0;
    state.properties.clear();
    state.scannedFiles.Clear();
    state.unhashed.Clear();
}

}  // namespace murvane
