// One line of the disposal journal: what was done to one file, when, in which run, and with what
// result. A line is one JSON object:
//   {"time": "2026-05-12T10:15:02+08:00", "run": "20260512T101502-4821-9f3a1c2b",
//    "action": "trash", "source": "/music/a.mp3", "destination": "/home/u/.local/share/Trash/
//    files/a.mp3", "size": 4096, "device": 2049, "inode": 1311, "result": "done", "reason": ""}
// Paths that are not UTF-8 are {"hex": "..."} (text/json_text.h); "destination" is null where the
// file went nowhere; records of action "restore" add "undoes": the run they take back.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file_identity.h"
#include "platform/file_operations.h"
#include "text/text.h"

namespace murvane {

enum class JournalAction {
    Trash,    // source went to the trash, at destination
    Delete,   // source was deleted for good
    Move,     // source was moved to destination
    Restore,  // the file at source was put back at destination, its old path
};

struct JournalRecord {
    Text time;  // local time with its offset; Append fills it in when empty
    Text run;   // the id of the run of the disposal worker (or of the undo) that did it
    JournalAction action = JournalAction::Trash;
    Text source;
    std::optional<Text> destination;
    std::uint64_t size = 0;
    std::uint64_t device = 0;  // the identity of the file the action was taken on
    std::uint64_t inode = 0;
    bool done = false;
    Text reason;  // why it failed, in words for a log; empty when done
    Text undoes;  // with Restore: the run whose action it takes back

    friend bool operator==(const JournalRecord&, const JournalRecord&) = default;
};

// The record of one file operation of run `run`: `stamp` is the file's as it was taken before the
// action (identity and size), `destination` where it went (the trash's path, the move's target;
// none for a deletion), `result` what the operation said; its reason in words when it failed.
JournalRecord DisposalRecord(const Text& run, JournalAction action, const Text& source,
                             std::optional<Text> destination, const FileStamp& stamp,
                             const FileResult& result);

// The name of an action in the journal: "trash", "delete", "move", "restore".
const char* JournalActionName(JournalAction action);

// The record as one line, its newline included.
Text JournalLine(const JournalRecord& record);

// The record on a line that JournalLine wrote (its newline may be there or not); nothing for a
// line cut short or otherwise malformed. Fields it does not know, holding a text, a number or
// null, are passed over.
std::optional<JournalRecord> ParseJournalLine(std::string_view line);

}  // namespace murvane
