/*
 * Turns a JournalRecord into one JSON line and back. JournalLine writes the fields in a fixed
 * order through AppendJsonText and the Append*Field helpers. ParseJournalLine walks a JsonReader
 * over name-value pairs in any order, with ReadField storing each value in its member and noting
 * the required ones in RequiredFields. Action names map to JournalAction by index in kActionNames,
 * so the array and the enum must keep one order. DisposalRecord fills a record from a stamp and a
 * result, leaving time and undoes empty.
 */
#include "platform/journal_record.h"

#include <iterator>

#include "text/json_text.h"

namespace murvane {
namespace {

// Indexed by the enum's value: Move is 2, so "move" sits at index 2.
constexpr const char* kActionNames[] = {"trash", "delete", "move", "restore"};
// Fails the build when an action is added to the enum without a name here.
static_assert(std::size(kActionNames) == static_cast<std::size_t>(JournalAction::Restore) + 1);

// An unknown name gives none, and ReadField then fails the whole line.
std::optional<JournalAction> ActionNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kActionNames); ++i) {
        if (name == kActionNames[i]) return static_cast<JournalAction>(i);
    }
    return std::nullopt;
}

// Writes the comma before the name, so it suits every field but the first; JournalLine writes
// "time" by hand.
void AppendField(Text& line, const char* name) {
    line.append(", \"");
    line.append(name);
    line.append("\": ");
}

void AppendTextField(Text& line, const char* name, std::string_view value) {
    AppendField(line, name);
    AppendJsonText(line, value);
}

void AppendCountField(Text& line, const char* name, std::uint64_t value) {
    AppendField(line, name);
    line.append(std::to_string(value));
}

// The fields a record cannot do without, besides the run.
struct RequiredFields {
    bool action = false;
    bool source = false;
    bool result = false;
};

// Reads the value of the field `name` into `record`; false when the value is malformed.
bool ReadField(JsonReader& json, std::string_view name, JournalRecord& record,
               RequiredFields& seen) {
    // One path for all text fields: the name picks the member to fill, or nullptr when it names
    // none of them.
    Text* text = name == "time"     ? &record.time
                 : name == "run"    ? &record.run
                 : name == "source" ? &record.source
                 : name == "reason" ? &record.reason
                 : name == "undoes" ? &record.undoes
                                    : nullptr;
    if (text != nullptr) {
        // Of these, only source is required; run is checked after the loop by being non-empty.
        seen.source |= text == &record.source;
        std::optional<Text> value = json.ReadText();
        if (value) *text = std::move(*value);
        return value.has_value();
    }
    std::uint64_t* count = name == "size"     ? &record.size
                           : name == "device" ? &record.device
                           : name == "inode"  ? &record.inode
                                              : nullptr;
    if (count != nullptr) {
        const std::optional<std::uint64_t> value = json.ReadCount();
        if (value) *count = *value;
        return value.has_value();
    }
    if (name == "destination") {
        // A null leaves destination none.
        if (json.TakeNull()) return true;
        record.destination = json.ReadText();
        return record.destination.has_value();
    }
    if (name == "action") {
        const std::optional<Text> value = json.ReadString();
        const std::optional<JournalAction> action = value ? ActionNamed(*value) : std::nullopt;
        if (action) record.action = *action;
        // A later "action" with an unknown name clears seen.action again, so the line fails.
        seen.action = action.has_value();
        return seen.action;
    }
    if (name == "result") {
        const std::optional<Text> value = json.ReadString();
        // Comparing the optional with a literal is false when no string was read, so that fails
        // too; done holds only for "done".
        seen.result = value == "done" || value == "failed";
        record.done = value == "done";
        return seen.result;
    }
    // An unknown field is skipped when its value reads as null, a count or a text; any other value
    // fails the line.
    return json.TakeNull() || json.ReadCount() || json.ReadText();
}

}  // namespace

JournalRecord DisposalRecord(const Text& run, JournalAction action, const Text& source,
                             std::optional<Text> destination, const FileStamp& stamp,
                             const FileResult& result) {
    JournalRecord record;
    record.run = run;
    record.action = action;
    record.source = source;
    record.destination = std::move(destination);
    record.size = static_cast<std::uint64_t>(stamp.size);
    record.device = stamp.id.device;
    record.inode = stamp.id.inode;
    record.done = result.Ok();
    record.reason = DescribeFileResult(result);
    return record;
}

const char* JournalActionName(JournalAction action) {
    // action must be one of the four enumerators, since the index is not checked.
    return kActionNames[static_cast<std::size_t>(action)];
}

Text JournalLine(const JournalRecord& record) {
    Text line = "{\"time\": ";
    AppendJsonText(line, record.time);
    AppendTextField(line, "run", record.run);
    AppendTextField(line, "action", JournalActionName(record.action));
    AppendTextField(line, "source", record.source);
    AppendField(line, "destination");
    if (record.destination) {
        AppendJsonText(line, *record.destination);
    } else {
        line.append("null");
    }
    AppendCountField(line, "size", record.size);
    AppendCountField(line, "device", record.device);
    AppendCountField(line, "inode", record.inode);
    AppendTextField(line, "result", record.done ? "done" : "failed");
    AppendTextField(line, "reason", record.reason);
    // undoes is written only for Restore, so lines of other actions parse back with it empty.
    if (record.action == JournalAction::Restore) AppendTextField(line, "undoes", record.undoes);
    line.append("}\n");
    return line;
}

std::optional<JournalRecord> ParseJournalLine(std::string_view line) {
    JsonReader json(line);
    JournalRecord record;
    RequiredFields seen;
    if (!json.Take('{')) return std::nullopt;
    // Each pass reads one pair, and from the second pass on a comma must come first; "{}" gets
    // through the loop but fails the required-field check below.
    for (bool first = true; !json.Take('}'); first = false) {
        if (!first && !json.Take(',')) return std::nullopt;
        const std::optional<Text> name = json.ReadString();
        if (!name || !json.Take(':') || !ReadField(json, *name, record, seen)) {
            return std::nullopt;
        }
    }
    // A record that does not say what was done, to which file and by which run tells nothing.
    if (!json.AtEnd() || !seen.action || !seen.source || !seen.result || record.run.empty()) {
        return std::nullopt;
    }
    return record;
}

}  // namespace murvane
