#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/cli.h"
#include "cli/cli_run.h"
#include "platform/disposal_journal.h"
#include "platform/scoped_environment.h"
#include "platform/trash.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempDir;

using testing::CliRun;
using testing::RunArgs;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<JournalRecord> RecordsIn(const std::string& lines) {
    std::vector<JournalRecord> records;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const std::optional<JournalRecord> record = ParseJournalLine(line);
        EXPECT_TRUE(record) << line;
        if (record) records.push_back(*record);
    }
    return records;
}

// The user's home in a temporary directory: the journal and the trash of murvane-cli go there.
class JournalCliTest : public ::testing::Test {
  protected:
    JournalCliTest() {
        environment_.Set("XDG_STATE_HOME", (tree_.Path() / "state").c_str());
        environment_.Set("XDG_DATA_HOME", (tree_.Path() / "data").c_str());
        EXPECT_EQ(DefaultJournalPath(), journal_.Path());
    }

    // Disposes of files as the disposal worker does: each one trashed, moved or deleted, then
    // recorded.
    void Trash(const Text& run, const Text& path) {
        const TrashResult trashed = TrashFile(path);
        ASSERT_TRUE(trashed.Ok()) << DescribeFileResult(trashed.file);
        Record(DisposalRecord(run, JournalAction::Trash, path, trashed.trashedPath, trashed.stamp,
                              trashed.file));
    }
    void Move(const Text& run, const Text& path, const Text& to) {
        const FileStamp stamp = *StampOf(path);
        PosixFileOperations files;
        Record(
            DisposalRecord(run, JournalAction::Move, path, to, stamp, MoveFile(files, path, to)));
    }
    void Delete(const Text& run, const Text& path) {
        const FileStamp stamp = *StampOf(path);
        PosixFileOperations files;
        Record(DisposalRecord(run, JournalAction::Delete, path, std::nullopt, stamp,
                              files.Delete(path)));
    }
    void Record(const JournalRecord& record) {
        ASSERT_TRUE(record.done) << record.reason;
        ASSERT_TRUE(journal_.Append(record));
    }

    TempDir tree_;
    ScopedEnvironment environment_;
    DisposalJournal journal_{(tree_.Path() / "state/murvane/journal.jsonl").string()};
};

// Undo of the last run: a trashed and a moved file come back; one whose old name another file
// took meanwhile stays in the trash, and so does nothing of a deletion for good; each is said.
// Earlier runs are not touched, and a second undo does not do again what the first did.
TEST_F(JournalCliTest, UndoPutsBackTheLastRunWithoutReplacingAnything) {
    const Text earlier = tree_.Write("music/earlier.mp3", "earlier");
    const Text trashed = tree_.Write("music/\xD6\xD0\xCE\xC4.mp3", "trashed");  // GBK name
    const Text taken = tree_.Write("music/taken.mp3", "taken");
    const Text moved = tree_.Write("music/moved.mp3", "moved");
    const Text deleted = tree_.Write("music/deleted.mp3", "deleted");
    Trash("run-1", earlier);
    Trash("run-2", trashed);
    Trash("run-2", taken);
    Move("run-2", moved, tree_.MakeDir("target") + "/moved.mp3");
    Delete("run-2", deleted);
    tree_.Write("music/taken.mp3", "newcomer");

    const CliRun undo = RunArgs({"undo", "--last-run"});

    EXPECT_EQ(undo.status, 1);
    EXPECT_EQ(Bytes(trashed), "trashed");
    EXPECT_EQ(Bytes(moved), "moved");
    EXPECT_EQ(Bytes(taken), "newcomer");
    EXPECT_EQ(Bytes(tree_.Path() / "data/Trash/files/taken.mp3"), "taken");
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_EQ(undo.err, "murvane-cli: cannot restore " + deleted +
                            ": it was deleted for good and cannot be restored\n"
                            "murvane-cli: cannot restore " +
                            taken + ": its old path is taken by another file\n");
    const std::vector<JournalRecord> printed = RecordsIn(undo.out);
    ASSERT_EQ(printed.size(), 4u);
    for (const JournalRecord& record : printed) {
        EXPECT_EQ(record.action, JournalAction::Restore);
        EXPECT_EQ(record.undoes, "run-2");
    }

    // The journal holds what undo did, and the last run is still run-2, with its undoing.
    const CliRun lastRun = RunArgs({"journal", "--last-run"});
    EXPECT_EQ(lastRun.status, 0);
    const std::vector<JournalRecord> shown = RecordsIn(lastRun.out);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(std::vector<JournalRecord>(shown.begin() + 4, shown.end()), printed);
    EXPECT_EQ(RecordsIn(RunArgs({"journal"}).out).size(), 9u);

    // Once the newcomer has gone, a second undo brings back what the first could not, and only
    // that; the deletion stays lost.
    fs::remove(taken);
    const CliRun again = RunArgs({"undo", "--last-run"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(Bytes(taken), "taken");
    const std::vector<JournalRecord> second = RecordsIn(again.out);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].destination, deleted);
    EXPECT_EQ(second[1].destination, taken);
    EXPECT_TRUE(second[1].done);
}

TEST_F(JournalCliTest, NothingToShowOrUndoIsNoFailure) {
    const CliRun journal = RunArgs({"journal"});
    EXPECT_EQ(journal.status, 0);
    EXPECT_EQ(journal.out, "");
    const CliRun undo = RunArgs({"undo", "--last-run"});
    EXPECT_EQ(undo.status, 0);
    EXPECT_EQ(undo.err, "murvane-cli: the journal holds no disposal to undo\n");
}

// A journal whose last line a crash cut short still shows every whole record.
TEST_F(JournalCliTest, ACutLastLineIsPassedOverAndSaid) {
    const Text song = tree_.Write("music/song.mp3", "song");
    Trash("run-1", song);
    std::ofstream(journal_.Path(), std::ios::app | std::ios::binary) << "{\"time\": \"2026-";
    const CliRun journal = RunArgs({"journal"});
    EXPECT_EQ(journal.status, 0);
    EXPECT_EQ(RecordsIn(journal.out).size(), 1u);
    EXPECT_EQ(journal.err,
              "murvane-cli: passed over 1 line(s) of the journal that were cut short or "
              "damaged\n");
}

TEST_F(JournalCliTest, AJournalThatCannotBeReadIsAFailure) {
    fs::create_directories(journal_.Path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"journal"}, std::vector<std::string>{"undo", "--last-run"}}) {
        const CliRun run = RunArgs(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.starts_with("murvane-cli: cannot read the journal " + journal_.Path()))
            << run.err;
    }
}

}  // namespace
}  // namespace murvane
