// murvane-cli: the core driven from a terminal through the headless form.
//   murvane-cli tags [--picture] [--tag-encoding NAME] FILE...
//   murvane-cli scan DIR [--by LIST] [--kinds LIST] [--tag-encoding NAME] [--properties]
//                    [--keep best|first] [--dispose trash|delete|move=DIR [--yes]]
//   murvane-cli journal [--last-run]
//   murvane-cli undo --last-run
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/disposal_journal.h"
#include "text/text.h"

namespace murvane {

inline constexpr int kCliUsageError = 2;
inline constexpr int kCliOutputError = 1;

// Runs one command line (without the program name); returns the exit status, not 0 when `out`
// could not take everything.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

int RunTagsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunScanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunJournalCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunUndoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The records of this user's disposal journal; nothing, with the reason on `err`, when it cannot
// be read. Lines passed over (cut short by a crash) are counted on `err`.
std::optional<JournalContents> ReadJournalFor(std::ostream& err);

// Prints the one-line usage error and gives the status for it.
int UsageError(std::ostream& err, const std::string& problem);

inline constexpr const char* kTagEncodingOption = "--tag-encoding";

// The code page of 8-bit tag texts: the one named by --tag-encoding, else the environment's
// choice (an unknown name there is reported on `err` and passed over). Nothing when the named
// one is unknown, which is bad use.
std::optional<Text> TagCodePageFor(const std::optional<Text>& named, std::ostream& err);

}  // namespace murvane
