// Which copy of each combined key stays on disk when the others go, and why a copy is not chosen
// to go. The scan keeps the first file of a key; after it, or at the first click that needs it,
// the copies of each key of two or more files are weighed: the first met, or the best one by
// its sound. A symbolic link is never kept (the file it leads to may lie outside the tree, or be
// another copy of the key), nor is a file on an overlay mount (its upper and lower files cannot
// be told apart from two copies). A key left with no copy fit to keep has none: none of its
// copies is deleted.
#pragma once

#include <optional>

#include "match/match_state.h"
#include "properties/audio_properties.h"

namespace murvane {

enum class KeepRule { FirstMet, Best };

// Chooses the kept copy of every key with two files or more, unless it was chosen by `rule`
// since the last file was added. Reads the audio properties of those files where the rule
// weighs them.
void ChooseKeptCopies(MatchState& state, KeepRule rule);

// The audio properties of a file the scan saw, read at the first asking; none when they could
// not be read or the scan did not see the path.
std::optional<AudioProperties> PropertiesOf(MatchState& state, const Text& path);

// Why the copy at `path` is not to be chosen automatically although its key's kept copy is
// another file: it lasts noticeably longer or shorter (a live take, a radio edit). None when it
// is an ordinary surplus copy, or not a copy at all.
std::optional<Text> AnotherRecordingReason(MatchState& state, const Text& path);

// Whether the file at `path` is a copy the automatic choice takes: its key keeps another file,
// and it is not likely another recording.
bool IsSurplusCopy(MatchState& state, const Text& path);

// Whether the file at `path` is its key's kept copy.
bool IsKeptCopy(const MatchState& state, const Text& path);

}  // namespace murvane
