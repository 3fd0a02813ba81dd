/*
 * Writes the copies list of a scan. Files are grouped by their key among the scanned files, keys
 * held by one file only are dropped, and each remaining file is written with its audio properties,
 * whether it is kept, and any note. Keys are numbered from 1 in the order they were first met, not
 * by their values.
 */
#include "cli/copy_list.h"

#include <map>
#include <vector>

#include "match/kept_copies.h"
#include "properties/property_texts.h"

namespace murvane {
namespace {

// The paths of each key with two files or more, by the key's first file.
std::vector<std::vector<Text>> PathsByKey(const MatchState& match) {
    // The map collects each key's paths, while order keeps the first-met order that the map's
    // sorting would lose.
    std::map<std::int32_t, std::vector<Text>> byKey;
    std::vector<std::int32_t> order;
    for (std::size_t record = 0; record < match.scannedFiles.Size(); ++record) {
        const std::int32_t key = match.scannedFiles.KeyAt(record);
        if (key == ScannedFile::kNoKey) continue;
        std::vector<Text>& paths = byKey[key];
        if (paths.empty()) order.push_back(key);
        paths.emplace_back(match.scannedFiles.PathAt(record));
    }
    std::vector<std::vector<Text>> shared;
    for (const std::int32_t key : order) {
        // A key with a single path is dropped here, so the numbering counts only shared keys.
        if (byKey[key].size() >= 2) shared.push_back(std::move(byKey[key]));
    }
    return shared;
}

void WriteField(JsonWriter& json, const char* name, const Text& value) {
    json.Raw(", \"");
    json.Raw(name);
    json.Raw("\": ");
    json.Text(value);
}

void WriteCopy(JsonWriter& json, MatchState& match, std::size_t key, const Text& path) {
    json.Raw("{\"key\": " + std::to_string(key) + ", \"path\": ");
    json.Text(path);
    const std::optional<AudioProperties> sound = PropertiesOf(match, path);
    // Without readable properties the three fields are empty strings, so every object has the same
    // fields.
    WriteField(json, "format", sound ? FormatColumnText(*sound) : Text());
    WriteField(json, "bitrate", sound ? BitrateColumnText(*sound) : Text());
    WriteField(json, "duration", sound ? DurationColumnText(*sound) : Text());
    json.Raw(IsKeptCopy(match, path) ? ", \"kept\": true" : ", \"kept\": false");
    WriteField(json, "note", AnotherRecordingReason(match, path).value_or(Text()));
    json.Raw("}");
}

}  // namespace

void WriteCopies(JsonWriter& json, MatchState& match) {
    json.Raw(" \"copies\": [");
    const char* separator = "\n  ";
    const std::vector<std::vector<Text>> keys = PathsByKey(match);
    for (std::size_t key = 0; key < keys.size(); ++key) {
        for (const Text& path : keys[key]) {
            json.Raw(separator);
            separator = ",\n  ";
            WriteCopy(json, match, key + 1, path);
        }
    }
    json.Raw("],\n");
}

}  // namespace murvane
