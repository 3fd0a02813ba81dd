/*
 * Covers undoing disposals: picking the last run from a journal and gathering its records, taking
 * back trashed and moved files, and refusing what cannot come back. The fixture trashes into a
 * trash under a temporary tree and moves with real file operations, recording each as
 * DisposalRecord does. Undone runs UndoDisposal under its own run id; each result is a Restore
 * record whose source and destination swap those of the disposal, and AlreadyUndone tells from it
 * whether the disposal was taken back.
 */
#include "platform/disposal_undo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/other_file_system.h"
#include "support/temp_dir.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a bare record with only run, action, source and done; a Restore also names run A as the
// one it undoes.
JournalRecord Made(const char* run, JournalAction action, const char* source) {
    JournalRecord record;
    record.run = run;
    record.action = action;
    record.source = source;
    record.done = true;
    if (action == JournalAction::Restore) record.undoes = "A";
    return record;
}

TEST(DisposalUndo, TheLastRunIsTheLastThatDisposedOfFiles) {
    const std::vector<JournalRecord> journal = {
        Made("A", JournalAction::Trash, "/a1"),  Made("B", JournalAction::Move, "/b1"),
        Made("A", JournalAction::Delete, "/a2"), Made("U", JournalAction::Restore, "/t/a1"),
        Made("C", JournalAction::Trash, "/c1"),
    };
    // C holds the last record, so it is the last run.
    EXPECT_EQ(LastDisposalRun(journal), "C");
    // An undo is never the last run itself: the run it took back stays the last.
    const std::vector<JournalRecord> undone(journal.begin(), journal.begin() + 4);
    EXPECT_EQ(LastDisposalRun(undone), "A");
    // RecordsOfRun keeps journal order and also takes the restore whose undoes names A, though its
    // own run is U.
    const std::vector<JournalRecord> ofA = RecordsOfRun(undone, "A");
    ASSERT_EQ(ofA.size(), 3u);
    EXPECT_EQ(ofA[0].source, "/a1");
    EXPECT_EQ(ofA[1].source, "/a2");
    EXPECT_EQ(ofA[2].action, JournalAction::Restore);
    EXPECT_EQ(LastDisposalRun({}), std::nullopt);
    // A journal holding restores alone has no disposal run.
    EXPECT_EQ(LastDisposalRun({Made("U", JournalAction::Restore, "/t/a1")}), std::nullopt);
}

class DisposalUndoTest : public ::testing::Test {
  protected:
    const Text kRun = "disposal-run";
    const Text kUndo = "undo-run";

    JournalRecord TrashedAs(const Text& path) {
        const TrashResult trashed = trash_.Put(path);
        EXPECT_TRUE(trashed.Ok()) << DescribeFileResult(trashed.file);
        return DisposalRecord(kRun, JournalAction::Trash, path, trashed.trashedPath, trashed.stamp,
                              trashed.file);
    }
    JournalRecord MovedAs(const Text& path, const Text& to) {
        // The stamp is taken before the move, while the file is still at its old path.
        const FileStamp stamp = *StampOf(path);
        return DisposalRecord(kRun, JournalAction::Move, path, to, stamp,
                              MoveFile(files_, path, to));
    }
    JournalRecord Undone(const JournalRecord& disposal) {
        return UndoDisposal(disposal, kUndo, trash_, files_);
    }

    TempDir tree_;
    Trash trash_{TrashPlaces{(tree_.Path() / "data/Trash").string(), getuid()}};
    PosixFileOperations files_;
};

TEST_F(DisposalUndoTest, TrashedAndMovedFilesComeBackToTheirOldPaths) {
    const Text trashedSong = tree_.Write("music/trashed.mp3", "trashed");
    const Text movedSong = tree_.Write("music/moved.mp3", "moved");
    const JournalRecord trashed = TrashedAs(trashedSong);
    // MakeDir returns the directory without a trailing separator, hence the leading slash.
    const JournalRecord moved = MovedAs(movedSong, tree_.MakeDir("target") + "/moved.mp3");

    for (const JournalRecord& disposal : {trashed, moved}) {
        const JournalRecord undone = Undone(disposal);
        EXPECT_TRUE(undone.done) << undone.reason;
        EXPECT_EQ(undone.action, JournalAction::Restore);
        EXPECT_EQ(undone.run, kUndo);
        EXPECT_EQ(undone.undoes, kRun);
        EXPECT_EQ(undone.source, disposal.destination);
        EXPECT_EQ(undone.destination, disposal.source);
        // The successful restore marks the disposal as undone; the failed ones below must not.
        EXPECT_TRUE(AlreadyUndone(disposal, {undone}));
        EXPECT_FALSE(fs::exists(*disposal.destination));
    }
    EXPECT_EQ(Bytes(trashedSong), "trashed");
    EXPECT_EQ(Bytes(movedSong), "moved");
    // Taking back a trashed file also removes its entry under info.
    EXPECT_TRUE(fs::is_empty(tree_.Path() / "data/Trash/info"));
}

// A move onto another file system made a copy, with an identity of its own: its size tells it.
TEST_F(DisposalUndoTest, AFileMovedToAnotherFileSystemComesBackToo) {
    const auto elsewhere = testing::OtherFileSystem();
    // Skipped rather than failed where no second file system is available.
    if (!elsewhere) GTEST_SKIP() << "no second file system is at hand";
    const TempDir target(*elsewhere);
    const Text song = tree_.Write("music/song.mp3", "bytes");
    const JournalRecord moved = MovedAs(song, target.Dir() + "song.mp3");
    ASSERT_TRUE(moved.done) << moved.reason;
    const JournalRecord undone = Undone(moved);
    EXPECT_TRUE(undone.done) << undone.reason;
    EXPECT_EQ(Bytes(song), "bytes");
    EXPECT_FALSE(fs::exists(target.Dir() + "song.mp3"));
}

// What cannot come back is said, and nothing is replaced or moved on the way.
TEST_F(DisposalUndoTest, WhatCannotComeBackStaysAndSaysWhy) {
    const Text taken = tree_.Write("music/taken.mp3", "trashed");
    const JournalRecord takenRecord = TrashedAs(taken);
    tree_.Write("music/taken.mp3", "newcomer");

    const Text swapped = tree_.Write("music/swapped.mp3", "trashed");
    const JournalRecord swappedRecord = TrashedAs(swapped);
    // Kept elsewhere, so that the newcomer cannot get its inode number.
    fs::rename(*swappedRecord.destination, tree_.Path() / "aside.mp3");
    // Writes the new file at exactly the trashed path, given relative to the tree.
    tree_.Write(fs::path(*swappedRecord.destination).lexically_relative(tree_.Path()), "other");

    const Text emptied = tree_.Write("music/emptied.mp3", "trashed");
    const JournalRecord emptiedRecord = TrashedAs(emptied);
    fs::remove(*emptiedRecord.destination);

    const Text movedOver = tree_.Write("music/moved.mp3", "moved");
    const JournalRecord movedRecord = MovedAs(movedOver, tree_.MakeDir("target") + "/moved.mp3");
    tree_.Write("music/moved.mp3", "newcomer");

    // A deletion has no destination and nothing to take back.
    JournalRecord deleted = Made("disposal-run", JournalAction::Delete, "/music/gone.mp3");

    const struct {
        const JournalRecord& disposal;
        const char* reason;
    } cases[] = {
        {takenRecord, "its old path is taken by another file"},
        {swappedRecord, "another file has taken its place in the trash"},
        {emptiedRecord, "it is no longer in the trash"},
        {movedRecord, "its old path is taken by another file"},
        {deleted, "it was deleted for good and cannot be restored"},
    };
    for (const auto& c : cases) {
        const JournalRecord undone = Undone(c.disposal);
        EXPECT_FALSE(undone.done) << c.disposal.source;
        EXPECT_EQ(undone.reason, c.reason) << c.disposal.source;
        // A failed restore does not count as undone, so the disposal can be tried again later.
        EXPECT_FALSE(AlreadyUndone(c.disposal, {undone}));
    }
    // Nothing was replaced: newcomers keep their bytes, the trashed and moved copies and the trash
    // entry stay, and the swapped song is not brought back.
    EXPECT_EQ(Bytes(taken), "newcomer");
    EXPECT_EQ(Bytes(*takenRecord.destination), "trashed");
    EXPECT_TRUE(fs::exists(tree_.Path() / "data/Trash/info/taken.mp3.trashinfo"));
    EXPECT_EQ(Bytes(*swappedRecord.destination), "other");
    EXPECT_FALSE(fs::exists(swapped));
    EXPECT_EQ(Bytes(movedOver), "newcomer");
    EXPECT_EQ(Bytes(*movedRecord.destination), "moved");
}

}  // namespace
}  // namespace murvane
