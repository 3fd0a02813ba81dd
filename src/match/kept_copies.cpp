/*
 * Picks the record that stays for each key with two or more files, and answers path queries from
 * that choice. ChooseKeptCopies counts records per key, gathers those of keys with two or more,
 * drops the ones unfit to keep, and stores the first fit or best ranked one in the key's kept
 * field. It remembers the rule and file count, so a repeat call with nothing new does nothing.
 * Audio properties are read on demand into state.properties, once per record.
 */
#include "match/kept_copies.h"

#include <vector>

#include "platform/file_identity.h"
#include "platform/file_system_type.h"
#include "properties/another_recording.h"
#include "properties/keep_ranking.h"

namespace murvane {
namespace {

// The records of every key that has two files or more, key by key.
std::vector<std::vector<std::uint32_t>> CopiesByKey(const MatchState& state) {
    // Counting first lets the second pass skip keys with a single file, so those build no record
    // lists.
    std::vector<std::uint32_t> counts(state.keys.Size(), 0);
    for (std::size_t record = 0; record < state.scannedFiles.Size(); ++record) {
        const std::int32_t key = state.scannedFiles.KeyAt(record);
        if (key != ScannedFile::kNoKey) ++counts[static_cast<std::size_t>(key)];
    }
    std::vector<std::vector<std::uint32_t>> copies(state.keys.Size());
    for (std::size_t record = 0; record < state.scannedFiles.Size(); ++record) {
        const std::int32_t key = state.scannedFiles.KeyAt(record);
        if (key == ScannedFile::kNoKey || counts[static_cast<std::size_t>(key)] < 2) continue;
        // Records go in ascending order, so for FirstMet, fit.front() is the earliest file of the
        // key that is fit to keep.
        copies[static_cast<std::size_t>(key)].push_back(static_cast<std::uint32_t>(record));
    }
    return copies;
}

// A link may lead out of the tree or to another copy; an overlay's upper file may be its own
// lower one. Either would make the kept copy no copy at all.
bool FitToKeep(const MatchState& state, std::uint32_t record) {
    const Text path(state.scannedFiles.PathAt(record));
    // A file without a stamp is unfit too, which also lets BestOf read a size from every stamp it
    // reaches.
    return state.scannedFiles.At(record).stamp && !IsSymbolicLink(path) && !IsOnOverlay(path);
}

// A copy, not a reference: the next file's properties may grow the table and move its entries.
std::optional<AudioProperties> PropertiesAt(MatchState& state, std::uint32_t record) {
    // try_emplace makes an empty entry only the first time; a failed read is stored as none as
    // well, so it is not retried.
    const auto [entry, inserted] = state.properties.try_emplace(record);
    if (inserted) entry->second = ReadAudioProperties(Text(state.scannedFiles.PathAt(record)));
    return entry->second;
}

std::uint32_t BestOf(MatchState& state, const std::vector<std::uint32_t>& fit) {
    std::vector<KeepCandidate> candidates;
    candidates.reserve(fit.size());
    for (const std::uint32_t record : fit) {
        candidates.push_back(KeepCandidate{PropertiesAt(state, record),
                                           state.scannedFiles.At(record).stamp->size, record});
    }
    // The first ranked index points into candidates, which line up one for one with fit.
    return fit[RankForKeeping(candidates).front()];
}

std::optional<std::uint32_t> KeptRecordOf(const MatchState& state, std::size_t record) {
    const std::int32_t key = state.scannedFiles.KeyAt(record);
    if (key == ScannedFile::kNoKey) return std::nullopt;
    const std::uint32_t kept = state.keys[static_cast<std::size_t>(key)].kept;
    if (kept == KeyCopies::kNoKept) return std::nullopt;
    return kept;
}

}  // namespace

void ChooseKeptCopies(MatchState& state, KeepRule rule) {
    const int ruleNumber = static_cast<int>(rule);
    // keptChosenAt holds the file count at the last choice; ResetScanState sets keptRule to -1,
    // which no rule matches, so the first call after a reset runs.
    if (state.keptRule == ruleNumber && state.keptChosenAt == state.scannedFiles.Size()) return;
    const std::vector<std::vector<std::uint32_t>> copies = CopiesByKey(state);
    for (std::size_t key = 0; key < copies.size(); ++key) {
        if (copies[key].empty()) continue;
        std::vector<std::uint32_t> fit;
        for (const std::uint32_t record : copies[key]) {
            if (FitToKeep(state, record)) fit.push_back(record);
        }
        std::uint32_t& kept = state.keys[key].kept;
        // With no fit copy the key keeps kNoKept, and the queries below treat its files as neither
        // kept nor surplus.
        if (fit.empty()) {
            kept = KeyCopies::kNoKept;
        } else {
            kept = rule == KeepRule::Best ? BestOf(state, fit) : fit.front();
        }
    }
    state.keptRule = ruleNumber;
    state.keptChosenAt = state.scannedFiles.Size();
}

std::optional<AudioProperties> PropertiesOf(MatchState& state, const Text& path) {
    const std::optional<std::size_t> record = state.scannedFiles.IndexOf(path);
    if (!record) return std::nullopt;
    return PropertiesAt(state, static_cast<std::uint32_t>(*record));
}

std::optional<Text> AnotherRecordingReason(MatchState& state, const Text& path) {
    const std::optional<std::size_t> record = state.scannedFiles.IndexOf(path);
    if (!record) return std::nullopt;
    const std::optional<std::uint32_t> kept = KeptRecordOf(state, *record);
    // Only a copy whose key keeps some other file can be another recording; the kept file itself
    // gets none.
    if (!kept || *kept == *record) return std::nullopt;
    const std::optional<AudioProperties> keptSound = PropertiesAt(state, *kept);
    const std::optional<AudioProperties> copySound =
        PropertiesAt(state, static_cast<std::uint32_t>(*record));
    // Unreadable properties on either side give no reason, so IsSurplusCopy counts such a copy as
    // surplus.
    if (!keptSound || !copySound) return std::nullopt;
    return murvane::AnotherRecordingReason(*keptSound, *copySound);
}

bool IsSurplusCopy(MatchState& state, const Text& path) {
    const std::optional<std::size_t> record = state.scannedFiles.IndexOf(path);
    if (!record) return false;
    const std::optional<std::uint32_t> kept = KeptRecordOf(state, *record);
    return kept && *kept != *record && !AnotherRecordingReason(state, path);
}

bool IsKeptCopy(const MatchState& state, const Text& path) {
    const std::optional<std::size_t> record = state.scannedFiles.IndexOf(path);
    return record && KeptRecordOf(state, *record) == *record;
}

}  // namespace murvane
