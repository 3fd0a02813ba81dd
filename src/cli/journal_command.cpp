/*
 * Reads this user's disposal journal and prints its records as JSON lines: all of them, or with
 * --last-run only those of the last disposal run. ReadJournalFor reports each failure on err and
 * gives nothing, which the command turns into exit status 1.
 */
#include <cstring>

#include "cli/cli.h"
#include "cli/json_writer.h"
#include "platform/disposal_journal.h"
#include "platform/disposal_undo.h"

namespace murvane {

std::optional<JournalContents> ReadJournalFor(std::ostream& err) {
    const Text path = DefaultJournalPath();
    if (path.empty()) {
        err << "murvane-cli: no home directory is known, so there is no journal\n";
        return std::nullopt;
    }
    JournalContents contents = ReadJournal(path);
    if (contents.error != 0) {
        err << "murvane-cli: cannot read the journal " << path << ": "
            << std::strerror(contents.error) << '\n';
        return std::nullopt;
    }
    if (contents.skippedLines > 0) {
        err << "murvane-cli: passed over " << contents.skippedLines
            << " line(s) of the journal that were cut short or damaged\n";
    }
    return contents;
}

int RunJournalCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool lastRun = false;
    for (const std::string& arg : args) {
        // Any argument other than --last-run is bad use; giving it twice is allowed.
        if (arg != "--last-run") return UsageError(err, "unknown option '" + arg + "'");
        lastRun = true;
    }
    const std::optional<JournalContents> contents = ReadJournalFor(err);
    if (!contents) return 1;
    std::vector<JournalRecord> shown = contents->records;
    if (lastRun) {
        const std::optional<Text> run = LastDisposalRun(shown);
        // A journal with no run prints nothing and still exits with 0.
        shown = run ? RecordsOfRun(shown, *run) : std::vector<JournalRecord>{};
    }
    JsonWriter json(out);
    for (const JournalRecord& record : shown) json.Raw(JournalLine(record));
    return 0;
}

}  // namespace murvane
