/*
 * Covers the journal of disposals: how one record becomes one line of JSON and back, how cut or
 * malformed lines are refused, where the journal lives and with what permissions, and that a
 * process killed while disposing loses none of the records it wrote. Records come from Record with
 * fixed values and are then changed field by field. The fixture points XDG_STATE_HOME into a
 * temporary tree, so DefaultJournalPath and every journal made without a path land there.
 */
#include "platform/disposal_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/scoped_environment.h"
#include "platform/trash.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempDir;

// Reads a whole file as raw bytes, for comparing with what was written.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills every field with a fixed value so a round trip covers them; reason and undoes keep their
// defaults unless a test sets them.
JournalRecord Record(JournalAction action, Text source, std::optional<Text> destination) {
    JournalRecord record;
    record.time = "2026-05-12T10:15:02+08:00";
    record.run = "20260512T101502-4821-9f3a1c2b";
    record.action = action;
    record.source = std::move(source);
    record.destination = std::move(destination);
    record.size = 4096;
    record.device = 2049;
    record.inode = 1311;
    record.done = true;
    return record;
}

TEST(JournalRecord, OneLineOfJson) {
    // Shows the expected layout: keys in a fixed order, quotes in paths escaped, done written as
    // the result text, an empty reason still written, and one newline at the end.
    EXPECT_EQ(
        JournalLine(Record(JournalAction::Trash, "/m/a \"b\".mp3",
                           "/h/.local/share/Trash/files/a \"b\".mp3")),
        "{\"time\": \"2026-05-12T10:15:02+08:00\", \"run\": \"20260512T101502-4821-9f3a1c2b\", "
        "\"action\": \"trash\", \"source\": \"/m/a \\\"b\\\".mp3\", \"destination\": "
        "\"/h/.local/share/Trash/files/a \\\"b\\\".mp3\", \"size\": 4096, \"device\": 2049, "
        "\"inode\": 1311, \"result\": \"done\", \"reason\": \"\"}\n");
}

// Whatever a record holds comes back from its line: paths in any code page, no destination,
// the largest numbers, the run an undo takes back.
TEST(JournalRecord, EveryRecordComesBackFromItsLine) {
    // Chosen to cover bytes beyond ASCII, a newline inside a path, a missing destination, the
    // largest size and inode, a failed record with a reason, and a restore that names the run it
    // undoes.
    std::vector<JournalRecord> records = {
        Record(JournalAction::Trash, "/m/\xD6\xD0\xCE\xC4.mp3", "/t/files/\xD6\xD0\xCE\xC4.mp3"),
        Record(JournalAction::Delete, "/m/\xE4\xB8\xAD.mp3\n", std::nullopt),
        Record(JournalAction::Move, "/m/a.mp3", "/target/a.mp3"),
        Record(JournalAction::Restore, "/t/files/a.mp3", "/m/a.mp3"),
    };
    records[1].size = UINT64_MAX;
    records[1].inode = UINT64_MAX;
    records[2].done = false;
    records[2].reason = "rename: File exists (EEXIST)";
    records[3].undoes = "20260511T080000-17-00000001";
    for (const JournalRecord& record : records) {
        const Text line = JournalLine(record);
        // The newline inside the second path must be escaped, or that record would be split across
        // two lines.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(ParseJournalLine(line), record) << line;
    }
}

// A line cut anywhere, as a crash leaves it, is never taken for a record.
TEST(JournalRecord, NoCutLineIsARecord) {
    const Text line = JournalLine(Record(JournalAction::Move, "/m/\xE4\xB8\xAD.mp3", "/t/x.mp3"));
    // Every prefix from empty up to one character short is refused, cuts inside multibyte
    // characters and escapes included; the line without its newline is accepted, so the newline is
    // not required.
    const std::size_t whole = line.size() - 1;  // without its newline
    for (std::size_t length = 0; length < whole; ++length) {
        EXPECT_EQ(ParseJournalLine(line.substr(0, length)), std::nullopt) << line.substr(0, length);
    }
    EXPECT_TRUE(ParseJournalLine(line.substr(0, whole)));
}

TEST(JournalRecord, LinesThatSayTooLittleOrTooMuchAreNoRecords) {
    // Taken together: run, action, source and result must be present, action and result must be
    // known words, nothing may follow the closing brace, no comma may end the object, and size may
    // not be negative.
    const std::string_view cases[] = {
        R"({"run": "r", "source": "/a", "result": "done"})",                       // no action
        R"({"run": "r", "action": "trash", "source": "/a"})",                      // no result
        R"({"action": "trash", "source": "/a", "result": "done"})",                // no run
        R"({"run": "r", "action": "trash", "result": "done"})",                    // no source
        R"({"run": "r", "action": "burn", "source": "/a", "result": "done"})",     // no such action
        R"({"run": "r", "action": "trash", "source": "/a", "result": "maybe"})",   // no such result
        R"({"run": "r", "action": "trash", "source": "/a", "result": "done"} x)",  // a tail
        R"({"run": "r", "action": "trash", "source": "/a", "result": "done",})",   // a comma
        R"({"run": "r", "action": "trash", "source": "/a", "size": -1, "result": "done"})",
    };
    for (const std::string_view line : cases) {
        EXPECT_EQ(ParseJournalLine(line), std::nullopt) << line;
    }
    // A field of a later version is passed over when it holds a text, a number or null.
    EXPECT_TRUE(ParseJournalLine(
        R"({"run": "r", "action": "trash", "source": "/a", "result": "done", "new": "x"})"));
    // An unknown field holding an array is not passed over: the whole line is refused.
    EXPECT_EQ(
        ParseJournalLine(
            R"({"run": "r", "action": "trash", "source": "/a", "result": "done", "new": [1]})"),
        std::nullopt);
}

class DisposalJournalTest : public ::testing::Test {
  protected:
    // Set in the constructor so every journal made with the default path in these tests writes
    // under the temporary tree, never in the user's own state directory.
    DisposalJournalTest() { environment_.Set("XDG_STATE_HOME", (tree_.Path() / "state").c_str()); }

    fs::path JournalPath() const { return tree_.Path() / "state/murvane/journal.jsonl"; }

    TempDir tree_;
    ScopedEnvironment environment_;
};

TEST_F(DisposalJournalTest, AppendsToAPrivateFileUnderXdgStateHome) {
    EXPECT_EQ(DefaultJournalPath(), JournalPath().string());
    DisposalJournal journal;
    JournalRecord first = Record(JournalAction::Trash, "/m/a.mp3", "/t/files/a.mp3");
    // Append is expected to fill in an empty time: the check below compares its length with that
    // of a full timestamp.
    first.time.clear();
    ASSERT_TRUE(journal.Append(first));
    // A second journal object appends to the same file rather than replacing it.
    ASSERT_TRUE(DisposalJournal().Append(Record(JournalAction::Delete, "/m/b.mp3", std::nullopt)));

    const JournalContents contents = ReadJournal(JournalPath());
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.skippedLines, 0);
    EXPECT_EQ(contents.records[0].source, "/m/a.mp3");
    EXPECT_EQ(contents.records[0].time.size(), std::string("2026-05-12T10:15:02+08:00").size());
    EXPECT_EQ(contents.records[1].source, "/m/b.mp3");
    // The directories made on the way get owner-only access, and the journal file owner read and
    // write only.
    for (const char* made : {"state", "state/murvane"}) {
        EXPECT_EQ(fs::status(tree_.Path() / made).permissions(), fs::perms::owner_all) << made;
    }
    EXPECT_EQ(fs::status(JournalPath()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// A line cut short by a crash is passed over, and what is appended after it starts on a line of
// its own instead of being glued to it.
TEST_F(DisposalJournalTest, ACutLineCostsOnlyItself) {
    const Text whole = JournalLine(Record(JournalAction::Trash, "/m/a.mp3", "/t/files/a.mp3"));
    fs::create_directories(JournalPath().parent_path());
    // One whole line, then the first 40 bytes of another with no newline, as a crash leaves them.
    std::ofstream(JournalPath(), std::ios::binary) << whole << whole.substr(0, 40);
    ASSERT_TRUE(DisposalJournal().Append(Record(JournalAction::Move, "/m/b.mp3", "/t/b.mp3")));

    const JournalContents contents = ReadJournal(JournalPath());
    // The cut piece is counted as skipped, and the record appended after it still reads on its own
    // line.
    EXPECT_EQ(contents.skippedLines, 1);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[1].source, "/m/b.mp3");
}

TEST_F(DisposalJournalTest, AJournalThatIsNotThereIsEmptyAndOneThatCannotBeReadSaysWhy) {
    EXPECT_EQ(ReadJournal(JournalPath()).records.size(), 0u);
    EXPECT_EQ(ReadJournal(JournalPath()).error, 0);
    // A directory at the journal's path makes reading report EISDIR and appending fail.
    fs::create_directories(JournalPath());
    EXPECT_EQ(ReadJournal(JournalPath()).error, EISDIR);
    EXPECT_FALSE(DisposalJournal(JournalPath()).Append(Record(JournalAction::Trash, "/a", "/b")));
}

// The disposal worker may be killed at any moment (SIGKILL, the window closed by force): every
// file it had recorded is in the journal, and at most the one in hand left its place unrecorded.
TEST_F(DisposalJournalTest, AProcessKilledMidwayLosesNoRecordItMade) {
    // The child trashes each song, appends its record, and only then writes a report, so every
    // report the parent reads names a song already recorded.
    constexpr int kFiles = 100;
    constexpr int kReportsBeforeKill = 20;
    constexpr std::size_t kReportSize = 1024;  // four fill the pipe: the child cannot run ahead
    std::vector<Text> songs;
    for (int i = 0; i < kFiles; ++i) {
        songs.push_back(tree_.Write("music/song" + std::to_string(i) + ".mp3", "bytes"));
    }
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    fcntl(reports[1], F_SETPIPE_SZ, 4096);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reports[0]);
        const Trash trash({(tree_.Path() / "data/Trash").string(), getuid()});
        DisposalJournal journal;
        const Text run = NewRunId();
        for (const Text& song : songs) {
            const TrashResult trashed = trash.Put(song);
            if (!journal.Append(DisposalRecord(run, JournalAction::Trash, song, trashed.trashedPath,
                                               trashed.stamp, trashed.file))) {
                // _exit ends the child without running exit handlers or returning into the test
                // framework it was copied from; codes 2 and 3 mark a failed append or a failed
                // report.
                _exit(2);
            }
            Text report = song;
            // Padding with newlines gives every report the same size, so the parent reads whole
            // reports and takes the path up to the first newline.
            report.resize(kReportSize, '\n');
            if (write(reports[1], report.data(), report.size()) !=
                static_cast<ssize_t>(report.size())) {
                _exit(3);
            }
        }
        _exit(0);
    }
    close(reports[1]);
    std::set<Text> reported;
    Text report(kReportSize, '\0');
    while (reported.size() < kReportsBeforeKill) {
        std::size_t got = 0;
        // A read from a pipe may return fewer bytes than asked, so it loops until the report is
        // whole.
        while (got < kReportSize) {
            const ssize_t read_now = read(reports[0], report.data() + got, kReportSize - got);
            ASSERT_GT(read_now, 0) << "the child ended early";
            got += static_cast<std::size_t>(read_now);
        }
        reported.insert(report.substr(0, report.find('\n')));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(reports[0]);
    // The child must have died by the signal, not ended on its own or with one of its failure
    // codes.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended with " << status;

    const JournalContents contents = ReadJournal(JournalPath());
    // Only the line being written at the moment of the kill may be cut.
    EXPECT_LE(contents.skippedLines, 1);
    std::set<Text> recorded;
    for (const JournalRecord& record : contents.records) {
        EXPECT_TRUE(record.done) << record.source << ": " << record.reason;
        // Every recorded destination must hold the song's bytes, so no record names a file that
        // has not yet arrived in the trash.
        EXPECT_EQ(Bytes(*record.destination), "bytes") << *record.destination;
        recorded.insert(record.source);
    }
    for (const Text& song : reported) EXPECT_TRUE(recorded.count(song)) << song;
    // Had every file been recorded, the kill came too late to show anything.
    EXPECT_LT(recorded.size(), static_cast<std::size_t>(kFiles)) << "the child was not stopped";
    std::size_t gone = 0;
    for (const Text& song : songs) gone += fs::exists(song) ? 0 : 1;
    // One song may have left its place just before the kill without its record yet written, hence
    // the one extra.
    EXPECT_LE(gone, recorded.size() + 1);
}

}  // namespace
}  // namespace murvane
