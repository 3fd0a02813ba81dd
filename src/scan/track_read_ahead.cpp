#include "scan/track_read_ahead.h"

#include <algorithm>

#include "platform/cache_warming.h"
#include "platform/legacy_text.h"

namespace murvane {

TrackReadAhead::TrackReadAhead(const TagTables& tables, const Text& codePage, ReadAheadShape shape,
                               NameFilter wanted)
    : tables_(tables),
      codePage_(codePage),
      readersOn_(shape.coldReadsBeforeReaders <= 0),
      shape_(shape),
      wanted_(std::move(wanted)) {
    readers_.reserve(static_cast<std::size_t>(shape.threads));
    for (int i = 0; i < shape.threads; ++i) readers_.emplace_back([this] { Serve(); });
}

TrackReadAhead::~TrackReadAhead() {
    ending_ = true;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& reader : readers_) reader.join();
}

void TrackReadAhead::Expect(std::vector<Text> paths) {
    if (paths.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        for (Text& path : paths) jobs_.push_back(Job{std::move(path), JobState::Waiting, {}});
    }
    if (readersOn_) workAvailable_.notify_all();
}

void TrackReadAhead::ExpectDirectories(const std::vector<Text>& dirs) {
    if (dirs.empty() || !wanted_) return;
    {
        const std::lock_guard lock(mutex_);
        for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) {
            directories_.push_front(DirectoryJob{*dir, false});
        }
    }
    if (readersOn_) workAvailable_.notify_all();
}

// The walk skips directories it entered before by another path; those announced ahead of the
// one it enters are behind it now.
void TrackReadAhead::Entering(const Text& dir) {
    const std::lock_guard lock(mutex_);
    const auto reached = std::find_if(directories_.begin(), directories_.end(),
                                      [&](const DirectoryJob& job) { return job.path == dir; });
    if (reached != directories_.end()) directories_.erase(directories_.begin(), reached + 1);
}

bool TrackReadAhead::FileWorkAvailable() const {
    return readersOn_ && started_ < jobs_.size() && started_ < shape_.window;
}

std::optional<Text> TrackReadAhead::ClaimDirectory() {
    if (!readersOn_) return std::nullopt;
    const std::size_t reach = std::min(directories_.size(), shape_.directoryWindow);
    for (std::size_t i = 0; i < reach; ++i) {
        if (directories_[i].claimed) continue;
        directories_[i].claimed = true;
        return directories_[i].path;
    }
    return std::nullopt;
}

// Files in turn come first: the walk waits for them now, and only for them.
void TrackReadAhead::Serve() {
    // Made at the first file: opening a converter costs more than a warm scan's read, and in a
    // warm scan the readers never read.
    std::optional<LegacyTextConverter> legacyText;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (FileWorkAvailable()) {
            if (!legacyText) legacyText.emplace(codePage_);
            ReadFile(lock, {tables_.id3v1GenreNames, tables_.wmaAttributeNames, *legacyText});
        } else if (std::optional<Text> dir = ClaimDirectory()) {
            lock.unlock();
            WarmDirectory(*dir, wanted_, [this] { return !ending_.load(); });
            lock.lock();
        } else {
            ++idleReaders_;
            workAvailable_.wait(lock);
            --idleReaders_;
        }
    }
}

void TrackReadAhead::ReadFile(std::unique_lock<std::mutex>& lock, const TagTables& tables) {
    Job& job = jobs_[started_++];
    job.state = JobState::Reading;
    ++reading_;
    lock.unlock();
    StampedTrack read = ReadStampedTrack(job.path, tables);
    lock.lock();
    job.read = std::move(read);
    job.state = JobState::Done;
    --reading_;
    if (takerWaits_) jobDone_.notify_one();
}

void TrackReadAhead::WaitForFront(std::unique_lock<std::mutex>& lock) {
    takerWaits_ = true;
    jobDone_.wait(lock, [this] { return jobs_.front().state != JobState::Reading; });
    takerWaits_ = false;
}

// Only a job no reader holds may go.
void TrackReadAhead::DropFront() {
    jobs_.pop_front();
    if (started_ > 0) --started_;
}

void TrackReadAhead::WakeAReaderIfWorkWaits() {
    if (idleReaders_ > 0 && FileWorkAvailable()) workAvailable_.notify_one();
}

TrackInfo TrackReadAhead::Take(const Text& path, const std::optional<FileStamp>& stamp) {
    std::unique_lock lock(mutex_);
    while (!jobs_.empty() && jobs_.front().path != path) {
        WaitForFront(lock);
        DropFront();
    }
    if (jobs_.empty()) {
        lock.unlock();
        return ReadNow(path);
    }

    // Waiting for a read not yet begun would only add a thread switch: read it here.
    const bool begun = jobs_.front().state != JobState::Waiting;
    if (begun) WaitForFront(lock);
    StampedTrack read = std::move(jobs_.front().read);
    DropFront();
    WakeAReaderIfWorkWaits();
    lock.unlock();

    if (!begun || !read.stamp || !stamp || !(*read.stamp == *stamp)) return ReadNow(path);
    return std::move(read.info);
}

void TrackReadAhead::WaitForReads() {
    std::unique_lock lock(mutex_);
    takerWaits_ = true;
    jobDone_.wait(lock,
                  [this] { return reading_ == 0 && (readers_.empty() || !FileWorkAvailable()); });
    takerWaits_ = false;
}

// Only the walk's thread turns the readers on, so it may look at the flag without the lock.
TrackInfo TrackReadAhead::ReadNow(const Text& path) {
    if (readersOn_ || readers_.empty()) return ReadTrackInfo(path, tables_);
    StampedTrack read = ReadStampedTrack(path, tables_);
    // In a row: one file just written or just played may be cold in a library that is not.
    coldReads_ = read.waitedForDisk ? coldReads_ + 1 : 0;
    if (coldReads_ >= shape_.coldReadsBeforeReaders) {
        {
            const std::lock_guard lock(mutex_);
            readersOn_ = true;
        }
        workAvailable_.notify_all();
    }
    return std::move(read.info);
}

}  // namespace murvane
