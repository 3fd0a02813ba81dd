#include "match/match_state.h"

namespace murvane {

const ScannedFile* FindScanned(const MatchState& state, const Text& path) {
    return state.scannedFiles.Find(path);
}

bool HasTwin(const MatchState& state, const Text& path) {
    const ScannedFile* scanned = FindScanned(state, path);
    return scanned != nullptr && scanned->hasTwin;
}

std::optional<KeptCopy> KeptCopyOf(const MatchState& state, const Text& path) {
    const ScannedFile* scanned = FindScanned(state, path);
    if (scanned == nullptr || scanned->key == ScannedFile::kNoKey) return std::nullopt;
    const std::uint32_t kept = state.keys[static_cast<std::size_t>(scanned->key)].kept;
    if (kept == KeyCopies::kNoKept) return std::nullopt;
    const ScannedFile& keptFile = state.scannedFiles.At(kept);
    if (&keptFile == scanned || !keptFile.stamp) return std::nullopt;
    return KeptCopy{state.scannedFiles.PathAt(kept), *keptFile.stamp};
}

void ResetScanState(MatchState& state) {
    state.FilesSeenCount = 0;
    state.DuplicateCount = 0;
    state.groupTable.ResetToPlaceholder();
    state.SeenFileNames.Clear();
    state.SeenArtists.Clear();
    state.SeenTitles.Clear();
    state.SeenSizes.Clear();
    state.SeenMd5s.Clear();
    state.ListedTitles.Clear();
    state.listedRows.clear();
    state.firstOfKey.clear();
    state.keys.clear();
    state.keptRule = -1;
    state.keptChosenAt = 0;
    state.properties.clear();
    state.scannedFiles.Clear();
    state.unhashed.Clear();
}

}  // namespace murvane
