/*
 * Finds a run of disposals among journal records and puts its files back. LastDisposalRun and
 * RecordsOfRun select records by run id, and AlreadyUndone looks for a successful Restore that
 * mirrors a disposal. UndoDisposal builds a Restore record from the disposal, checks that the file
 * is still where the disposal put it and is the same file, and only then asks the trash or the
 * file operations to move it back. It always answers a record, done or failed, carrying its
 * reason.
 */
#include "platform/disposal_undo.h"

#include <sys/stat.h>

#include <cerrno>

namespace murvane {
namespace {

// Any action but Restore counts as a disposal.
bool IsDisposal(const JournalRecord& record) {
    return record.action != JournalAction::Restore;
}

// Works on a copy: the record as filled so far, marked failed with the reason.
JournalRecord Failed(JournalRecord attempt, Text reason) {
    attempt.done = false;
    attempt.reason = std::move(reason);
    return attempt;
}

Text RestoreFailureReason(const FileResult& result) {
    // Two errno values get wording of their own; any other is described by DescribeFileResult.
    if (result.error == EEXIST) return "its old path is taken by another file";
    if (result.error == ENOENT) return "its old directory no longer exists";
    return DescribeFileResult(result);
}

bool HasIdentity(const JournalRecord& disposal, const struct stat& info) {
    return info.st_dev == disposal.device && info.st_ino == disposal.inode;
}

// Whether the entry `found` at `path` is what the disposal put there. The identity recorded is
// the entry's own, or what it leads to where the disposal took a link's target's; a move across
// file systems made a copy, which has a new identity and can only be told by its size.
bool IsWhatWentThere(const JournalRecord& disposal, const Text& path, const struct stat& found) {
    struct stat followed {};
    // `found` comes from lstat, so the first test matches the entry itself (a link included) and
    // the stat matches what it leads to.
    if (HasIdentity(disposal, found) ||
        (stat(path.c_str(), &followed) == 0 && HasIdentity(disposal, followed))) {
        return true;
    }
    // Only for a move onto another device: a regular file whose size equals the recorded one is
    // taken as the copy.
    return disposal.action == JournalAction::Move && found.st_dev != disposal.device &&
           S_ISREG(found.st_mode) && static_cast<std::uint64_t>(found.st_size) == disposal.size;
}

}  // namespace

std::optional<Text> LastDisposalRun(const std::vector<JournalRecord>& records) {
    // Walked from the newest record, so the latest disposal decides; Restore records are passed
    // over, which is why an undo run is never answered.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (IsDisposal(*record)) return record->run;
    }
    return std::nullopt;
}

std::vector<JournalRecord> RecordsOfRun(const std::vector<JournalRecord>& records,
                                        const Text& run) {
    std::vector<JournalRecord> found;
    for (const JournalRecord& record : records) {
        // A disposal belongs by its own run, a restore by the run it undoes.
        if (IsDisposal(record) ? record.run == run : record.undoes == run) {
            found.push_back(record);
        }
    }
    return found;
}

bool AlreadyUndone(const JournalRecord& disposal, const std::vector<JournalRecord>& records) {
    for (const JournalRecord& record : records) {
        // Only a successful Restore of this run whose paths are the disposal's swapped counts; a
        // disposal without a destination never matches.
        if (record.action == JournalAction::Restore && record.done &&
            record.undoes == disposal.run && record.destination == disposal.source &&
            record.source == disposal.destination) {
            return true;
        }
    }
    return false;
}

JournalRecord UndoDisposal(const JournalRecord& disposal, const Text& undoRun, const Trash& trash,
                           FileOperations& files) {
    // Filled before any check, so that even a failure records what was tried.
    JournalRecord attempt;
    attempt.run = undoRun;
    attempt.action = JournalAction::Restore;
    attempt.undoes = disposal.run;
    attempt.source = disposal.destination.value_or(Text());
    attempt.destination = disposal.source;
    attempt.size = disposal.size;
    attempt.device = disposal.device;
    attempt.inode = disposal.inode;
    // Checked first: a deleted file cannot come back even though its record may name a
    // destination.
    if (disposal.action == JournalAction::Delete) {
        return Failed(attempt, "it was deleted for good and cannot be restored");
    }
    // A Restore record is not itself undone.
    if (!disposal.destination || disposal.action == JournalAction::Restore) {
        return Failed(attempt, "the journal does not say where it went");
    }
    struct stat found {};
    // lstat examines the entry at that path itself, not what a link there leads to.
    if (lstat(attempt.source.c_str(), &found) != 0) {
        return Failed(attempt, disposal.action == JournalAction::Trash
                                   ? "it is no longer in the trash"
                                   : "it is no longer at the move target");
    }
    // From here the record carries the size and identity found, not the ones the disposal
    // recorded.
    attempt.size = static_cast<std::uint64_t>(found.st_size);
    attempt.device = found.st_dev;
    attempt.inode = found.st_ino;
    if (!IsWhatWentThere(disposal, attempt.source, found)) {
        return Failed(attempt, disposal.action == JournalAction::Trash
                                   ? "another file has taken its place in the trash"
                                   : "another file has taken its place at the move target");
    }
    // Trashed files go back through the trash, moved ones through a move to the old path.
    const FileResult result = disposal.action == JournalAction::Trash
                                  ? trash.Restore(attempt.source, disposal.source)
                                  : MoveFile(files, attempt.source, disposal.source);
    if (!result.Ok()) return Failed(attempt, RestoreFailureReason(result));
    attempt.done = true;
    return attempt;
}

}  // namespace murvane
