/*
 * Writes and reads the disposal journal. A DisposalJournal opens its file lazily, at the first
 * Append, after making its directories, and remembers whether the file ends in a cut line so that
 * the next record starts on a line of its own. Append writes one whole line in a single write and
 * then syncs it. ReadJournal reads the file in chunks, splits it at newlines and parses each line,
 * keeping the records and counting the lines that do not parse. Record times and run ids come from
 * the local clock.
 */
#include "platform/disposal_journal.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/local_time.h"
#include "platform/path.h"
#include "platform/user_directories.h"

namespace murvane {
namespace {

// Each read fills a stack buffer of this size; a line longer than one chunk waits in `pending`
// until its newline arrives.
constexpr std::size_t kReadChunk = 64 * 1024;

// For "/a/b/journal.jsonl" this gives "/a/b"; a path with no separator, or whose only separator is
// its first byte, gives "/".
Text DirectoryOf(const Text& path) {
    const auto separator = path.rfind(kPathSeparator);
    return separator == Text::npos || separator == 0 ? Text(1, kPathSeparator)
                                                     : path.substr(0, separator);
}

// Whether the file's last byte is something other than a newline: the end of a cut line.
bool EndsInCutLine(int fd) {
    // A failed fstat, an empty file or a failed one-byte read all count as not cut.
    struct stat info {};
    char last = '\n';
    return fstat(fd, &info) == 0 && info.st_size > 0 &&
           pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

void TakeLine(std::string_view line, JournalContents& contents) {
    // A blank line is passed over without being counted as skipped.
    if (line.empty()) return;
    if (std::optional<JournalRecord> record = ParseJournalLine(line)) {
        contents.records.push_back(std::move(*record));
    } else {
        ++contents.skippedLines;
    }
}

}  // namespace

// An empty state home gives an empty path, which Open refuses with ENOENT.
Text DefaultJournalPath() {
    const Text state = StateHome();
    return state.empty() ? Text() : state + "/murvane/journal.jsonl";
}

Text JournalTimeNow() {
    return LocalDateTimeWithOffsetText(std::time(nullptr));
}

Text NewRunId() {
    const std::time_t now = std::time(nullptr);
    Text stamp = LocalDateTimeText(now);
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    unsigned random = 0;
    // When getrandom cannot fill every byte without blocking, clock ticks mixed with the time are
    // used instead, so an id is still made.
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random) {
        random = static_cast<unsigned>(std::clock()) ^ static_cast<unsigned>(now);
    }
    char tail[32];
    // The process id and then eight hex digits; a pid of 4821 and random bits 0x9f3a1c2b give
    // "-4821-9f3a1c2b", which fits the buffer.
    std::snprintf(tail, sizeof tail, "-%ld-%08x", static_cast<long>(getpid()), random);
    return stamp + tail;
}

bool DisposalJournal::Open() {
    // One descriptor serves every append of this object.
    if (file_.IsOpen()) return true;
    if (path_.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!MakePrivateDirectories(DirectoryOf(path_))) return false;
    // O_APPEND puts every write at the current end of the file, even while other processes append
    // too.
    OwnedDescriptor opened(open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (!opened.IsOpen()) return false;
    // Read only at opening: a cut line left by another writer later is not seen.
    lineCut_ = EndsInCutLine(opened.Get());
    file_ = std::move(opened);
    return true;
}

bool DisposalJournal::Append(JournalRecord record) {
    if (!Open()) return false;
    if (record.time.empty()) record.time = JournalTimeNow();
    // The leading newline ends a cut line, so only that line fails to parse and this record stands
    // alone.
    const Text line = (lineCut_ ? "\n" : "") + JournalLine(record);
    ssize_t written = 0;
    do {
        written = write(file_.Get(), line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) return false;
    // A short write leaves part of a line with no newline; it is reported as a full disk, and the
    // next Append ends it first.
    if (static_cast<std::size_t>(written) != line.size()) {
        lineCut_ = true;
        errno = ENOSPC;
        return false;
    }
    lineCut_ = false;
    // The line is already in the file when a failed sync makes this false.
    return fdatasync(file_.Get()) == 0;
}

JournalContents ReadJournal(const Text& path) {
    JournalContents contents;
    const OwnedDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        // A missing journal reads as empty with error 0; any other failure to open keeps its
        // errno.
        if (errno != ENOENT) contents.error = errno;
        return contents;
    }
    Text pending;
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t got = read(file.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            contents.error = errno;
            return contents;
        }
        if (got == 0) break;
        pending.append(chunk, static_cast<std::size_t>(got));
        std::size_t start = 0;
        // Each complete line goes to TakeLine, and `start` moves past its newline; for "a\nb", "a"
        // is taken and "b" waits.
        for (std::size_t end; (end = pending.find('\n', start)) != Text::npos; start = end + 1) {
            TakeLine(std::string_view(pending).substr(start, end - start), contents);
        }
        // Only the unfinished tail is kept for the next chunk.
        pending.erase(0, start);
    }
    // A last line without its newline was cut short while it was written, unless it is whole.
    TakeLine(pending, contents);
    return contents;
}

}  // namespace murvane
