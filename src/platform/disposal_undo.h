// Taking back a run of disposals from its records in the journal: trashed files come out of the
// trash and moved files come back from the move target, each to its old path and only where that
// path is free. Files deleted for good cannot come back.
#pragma once

#include <optional>
#include <vector>

#include "platform/file_operations.h"
#include "platform/journal_record.h"
#include "platform/trash.h"

namespace murvane {

// The run of the last record that trashed, deleted or moved a file; none when there is none.
// An undo is a run of its own but never the last disposal run.
std::optional<Text> LastDisposalRun(const std::vector<JournalRecord>& records);

// The records of `run`, and those of the undos of it, in the journal's order.
std::vector<JournalRecord> RecordsOfRun(const std::vector<JournalRecord>& records, const Text& run);

// Whether a record among `records` shows that `disposal` was already taken back.
bool AlreadyUndone(const JournalRecord& disposal, const std::vector<JournalRecord>& records);

// Puts back what the successful `disposal` did, and answers the record of the attempt: action
// Restore in run `undoRun`, undoing disposal.run; source the path the file was found at (in the
// trash, at the move target), destination its old path; failed with the reason when the file
// was deleted for good, is no longer where it went, is not the file that went there (another
// identity), or its old path is taken. Nothing is ever replaced.
JournalRecord UndoDisposal(const JournalRecord& disposal, const Text& undoRun, const Trash& trash,
                           FileOperations& files);

}  // namespace murvane
