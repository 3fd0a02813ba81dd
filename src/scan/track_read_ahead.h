// Reads the tags of the files the walk is about to hand over on a few threads of its own, so that
// a cold disk is kept busy with many reads at once while the decisions stay on the walk's thread
// and in the walk's order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/file_identity.h"
#include "tags/read_track_info.h"
#include "text/text.h"

namespace murvane {

struct ReadAheadShape {
    int threads = 16;
    // How many files past the one in turn may be read: bounds the records held (pictures
    // included) and the reads wasted when a scan stops.
    std::size_t window = 128;
};

// Every call but the constructor's threads comes from one thread, the walk's. The threads are
// joined when the object goes, whether the walk ended, was stopped or the window was closed.
class TrackReadAhead {
  public:
    TrackReadAhead(const TagTables& tables, ReadAheadShape shape);
    ~TrackReadAhead();
    TrackReadAhead(const TrackReadAhead&) = delete;
    TrackReadAhead& operator=(const TrackReadAhead&) = delete;

    // Announces files in the order they will be taken; a file announced but never taken (it was
    // skipped, or the walk stopped) only costs its read.
    void Expect(const std::vector<Text>& paths);

    // The record of `path`, whose stamp at its turn is `stamp`. A record read ahead is used only
    // when it came from that very file, unchanged; otherwise the file is read again now.
    TrackInfo Take(const Text& path, const std::optional<FileStamp>& stamp);

    // Blocks until every announced file within the window has been read, so that a caller can
    // know which records wait ready.
    void WaitForReads();

  private:
    enum class JobState { Waiting, Reading, Done };
    struct Job {
        Text path;
        JobState state = JobState::Waiting;
        StampedTrack read;
    };

    void Serve();
    bool WorkAvailable() const;
    void DropFront();
    TrackInfo ReadNow(const Text& path) const;

    const TagTables tables_;
    const std::size_t window_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable jobDone_;
    // The front is the next file in turn; jobs before `started_` have been claimed by a reader.
    // A deque keeps a claimed job where it is while later ones are appended.
    std::deque<Job> jobs_;
    std::size_t started_ = 0;
    std::size_t reading_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> readers_;
};

}  // namespace murvane
