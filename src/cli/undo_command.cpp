#include <cstring>

#include "cli/cli.h"
#include "cli/json_writer.h"
#include "platform/disposal_journal.h"
#include "platform/disposal_undo.h"
#include "platform/trash.h"

namespace murvane {
namespace {

// Puts back every disposal of `run` that succeeded and was not taken back already, the last one
// first; prints each attempt's record and says on `err` what could not come back. True when
// everything came back and was recorded.
bool UndoRun(const std::vector<JournalRecord>& records, std::ostream& out, std::ostream& err) {
    DisposalJournal journal;
    const Trash trash;
    PosixFileOperations files;
    const Text undoRun = NewRunId();
    bool whole = true;
    JsonWriter json(out);
    // Newest first; a reverse view does not compile with clang 14's ranges.
    for (auto newest = records.rbegin(); newest != records.rend(); ++newest) {
        const JournalRecord& disposal = *newest;
        if (disposal.action == JournalAction::Restore || !disposal.done ||
            AlreadyUndone(disposal, records)) {
            continue;
        }
        JournalRecord attempt = UndoDisposal(disposal, undoRun, trash, files);
        attempt.time = JournalTimeNow();
        if (!attempt.done) {
            err << "murvane-cli: cannot restore " << disposal.source << ": " << attempt.reason
                << '\n';
            whole = false;
        }
        if (!journal.Append(attempt)) {
            err << "murvane-cli: cannot write the journal " << journal.Path() << ": "
                << std::strerror(errno) << '\n';
            whole = false;
        }
        json.Raw(JournalLine(attempt));
    }
    return whole;
}

}  // namespace

int RunUndoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return UsageError(err, "undo needs --last-run");
    for (const std::string& arg : args) {
        if (arg != "--last-run") return UsageError(err, "unknown option '" + arg + "'");
    }
    const std::optional<JournalContents> contents = ReadJournalFor(err);
    if (!contents) return 1;
    const std::optional<Text> run = LastDisposalRun(contents->records);
    if (!run) {
        err << "murvane-cli: the journal holds no disposal to undo\n";
        return 0;
    }
    return UndoRun(RecordsOfRun(contents->records, *run), out, err) ? 0 : 1;
}

}  // namespace murvane
