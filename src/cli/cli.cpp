/*
 * Dispatches a murvane-cli command line to its command and holds what the commands share: the
 * usage and help texts, the usage error and the choice of the tag code page. RunCli runs the
 * command through RunCommand and then flushes the output, so a failed write turns a success into
 * kCliOutputError. --help and --version are recognised only as the first argument.
 */
#include "cli/cli.h"

#include "platform/legacy_text.h"
#include "platform/tag_code_page.h"

namespace murvane {
namespace {

// The one-line form, repeated after every usage error so that a script's log says what fits.
constexpr const char* kUsageLine =
    "murvane-cli tags [--picture] [--tag-encoding NAME] FILE... | "
    "murvane-cli scan DIR [--by LIST] [--kinds LIST] [--fold] [--tag-encoding NAME] "
    "[--properties] [--keep best|first] [--dispose trash|delete|move=DIR [--yes]] | "
    "murvane-cli journal [--last-run] | murvane-cli undo --last-run";

// Printed by --help after the usage line; the exit statuses it names are kCliUsageError,
// kCliOutputError and the 1 that the commands return.
constexpr const char* kHelp =
    "Finds duplicate music files (MP3, WMA, FLAC, APE, M4A, Ogg, Opus, WavPack, WAV and AIFF,\n"
    "by their tags) as the window program murvane does, and prints what it finds as JSON.\n"
    "\n"
    "Commands:\n"
    "  tags [--picture] FILE...  print each file's tag record, one JSON object a line;\n"
    "                            --picture adds the embedded picture's bytes in hex\n"
    "  scan DIR [--by LIST] [--kinds LIST] [--fold]\n"
    "                            run the window's scan of DIR and print the main list,\n"
    "                            the duplicate groups and the counters\n"
    "      --by LIST             what makes two files equal: a comma list of title, artist,\n"
    "                            name, size, md5, or none (default: title)\n"
    "      --kinds LIST          which files to look at: a comma list of mp3, wma and\n"
    "                            other (FLAC, APE, M4A, Ogg, Opus, WavPack, WAV, AIFF\n"
    "                            together; flac, ape, m4a, ogg, opus, wv, wav and aiff\n"
    "                            each mean other too), or all, or none\n"
    "                            (default: mp3,other)\n"
    "      --fold                compare titles, artists and names with Traditional and\n"
    "                            Simplified, full-width and ASCII, letter case, extra\n"
    "                            blanks and marks such as [320K] at a title's end folded\n"
    "      --properties          add \"copies\": every file of a key that two files or\n"
    "                            more share, with its format, bitrate and duration, and\n"
    "                            whether it is the copy that stays\n"
    "      --keep best|first     which copy of a key stays: the best by its sound, or the\n"
    "                            first met (default: best); implies --properties\n"
    "      --dispose WAY         the copies that 自动处理全部 would take, every row ticked:\n"
    "                            trash, delete (for good) or move=DIR (an absolute path\n"
    "                            of an existing directory); without --yes only \"plan\"\n"
    "                            says which files would go, and nothing changes\n"
    "      --yes                 dispose of them; \"disposals\" says what became of each\n"
    "  journal [--last-run]      print the records of the disposal journal, one JSON object\n"
    "                            a line: every file trashed, deleted, moved or restored;\n"
    "                            --last-run: only the last run of disposals and its undos\n"
    "  undo --last-run           put the files of the last run of disposals back where\n"
    "                            they were, out of the trash or back from the move target,\n"
    "                            never replacing a file; files deleted for good stay lost\n"
    "\n"
    "Options:\n"
    "  --tag-encoding NAME       the legacy code page of 8-bit tag texts, any name iconv\n"
    "                            knows (default: MURVANE_TAG_ENCODING, else the locale's)\n"
    "  --help                    print this help and exit\n"
    "  --version                 print the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 the scan refused the directory, a file could not be disposed\n"
    "of, or undo could not restore everything (the reasons on stderr), 2 bad use.\n"
    "See murvane-cli(1).\n";

}  // namespace

// Returns kCliUsageError so that a caller can end with return UsageError(...). TagCodePageFor
// drops the status and signals bad use by giving nothing.
int UsageError(std::ostream& err, const std::string& problem) {
    err << "murvane-cli: " << problem << " (usage: " << kUsageLine << ")\n";
    return kCliUsageError;
}

// A named code page is only checked and then used as it stands. Without one, the environment's
// choice is used even when it comes with a problem, which is only printed. For example,
// --tag-encoding FOO with an unknown FOO prints the usage error and gives nothing, and the scan
// command then exits with 2.
std::optional<Text> TagCodePageFor(const std::optional<Text>& named, std::ostream& err) {
    if (named) {
        if (IsKnownCodePage(*named)) return named;
        UsageError(err, "unknown tag encoding '" + *named + "'");
        return std::nullopt;
    }
    CodePageChoice choice = ChooseTagCodePage();
    if (!choice.problem.empty()) err << "murvane-cli: " << choice.problem << '\n';
    return choice.codePage;
}

namespace {

// The first argument picks the command, and the rest go to it unchanged. An empty line or an
// unknown first word is a usage error. For example, "scan /music --fold" reaches RunScanCommand as
// {"/music", "--fold"}.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return UsageError(err, "missing command");
    if (args[0] == "--help" || args[0] == "-h") {
        out << "Usage: " << kUsageLine << "\n       murvane-cli --help | --version\n\n" << kHelp;
        return 0;
    }
    if (args[0] == "--version") {
        out << "murvane-cli " << MURVANE_VERSION << '\n';
        return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "tags") return RunTagsCommand(rest, out, err);
    if (args[0] == "scan") return RunScanCommand(rest, out, err);
    if (args[0] == "journal") return RunJournalCommand(rest, out, err);
    if (args[0] == "undo") return RunUndoCommand(rest, out, err);
    return UsageError(err, "unknown command '" + args[0] + "'");
}

}  // namespace

// A script must not take a document cut short (a full disk) for the whole of it.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int status = RunCommand(args, out, err);
    // flush returns the stream, which tests false once a failed write, or JsonWriter's short
    // write, has set badbit. A failed command keeps its own status; a successful one becomes
    // kCliOutputError, 1.
    if (out.flush()) return status;
    err << "murvane-cli: cannot write the output\n";
    return status == 0 ? kCliOutputError : status;
}

}  // namespace murvane
