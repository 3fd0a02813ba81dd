// The disposal journal: every file the program trashed, deleted, moved or put back, one JSON line
// each (platform/journal_record.h), in $XDG_STATE_HOME/murvane/journal.jsonl. Each line goes out
// in one write() on a descriptor opened with O_APPEND and is synced before Append returns, so
// that neither the end of the process at any moment nor a crash of the system loses a record of
// what was done, and the window and murvane-cli can append at the same time.
#pragma once

#include <vector>

#include "platform/journal_record.h"
#include "platform/owned_descriptor.h"
#include "text/text.h"

namespace murvane {

// $XDG_STATE_HOME/murvane/journal.jsonl (~/.local/state/murvane/journal.jsonl); empty when no
// home is known.
Text DefaultJournalPath();

// The time of a record made now: local time with its offset, "2026-05-12T10:15:02+08:00".
Text JournalTimeNow();

// A fresh id for one run of the disposal worker (or of an undo): the local time, the process id
// and random bits, "20260512T101502-4821-9f3a1c2b".
Text NewRunId();

// Appends records to one journal file. One writer at a time per object; any number of objects
// and processes may append to the same file.
class DisposalJournal {
  public:
    explicit DisposalJournal(Text path = DefaultJournalPath()) : path_(std::move(path)) {}

    // Writes the record as one line (filling in the time when it is empty). The file and its
    // directories are made at the first append (directories 0700, the file 0600). False, with
    // errno set, when the line could not be written and synced whole.
    bool Append(JournalRecord record);

    const Text& Path() const { return path_; }

  private:
    bool Open();

    Text path_;
    OwnedDescriptor file_;
    // A line cut short (a full disk) ends with no newline: the next one starts on a line of its
    // own, so that only the cut one is lost.
    bool lineCut_ = false;
};

// What a journal file holds.
struct JournalContents {
    std::vector<JournalRecord> records;  // in the order they were appended
    int skippedLines = 0;                // lines that could not be read (cut short by a crash)
    int error = 0;                       // errno when the file could not be read; 0 for none
};

// Reads every record of the journal at `path`; a journal that does not exist is empty.
JournalContents ReadJournal(const Text& path);

}  // namespace murvane
