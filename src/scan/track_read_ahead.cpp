#include "scan/track_read_ahead.h"

#include <algorithm>

#include "platform/cache_warming.h"
#include "platform/legacy_text.h"

namespace murvane {

TrackReadAhead::TrackReadAhead(const TagTables& tables, const Text& codePage, ReadAheadShape shape,
                               NameFilter wanted)
    : tables_(tables),
      codePage_(codePage),
      shape_(shape),
      wanted_(std::move(wanted)),
      allReaders_(shape.coldReadsBeforeAllReaders <= 0) {
    readers_.reserve(static_cast<std::size_t>(shape.threads));
    for (int i = 0; i < shape.threads; ++i) readers_.emplace_back([this] { Serve(); });
}

TrackReadAhead::~TrackReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& reader : readers_) reader.join();
}

void TrackReadAhead::Expect(std::vector<Text> paths) {
    if (paths.empty()) return;
    const std::lock_guard lock(mutex_);
    for (Text& path : paths) jobs_.push_back(Job{std::move(path), JobState::Waiting, {}});
    if (idleReaders_ == 0 || !FileWorkAvailable()) return;
    if (allReaders_) {
        workAvailable_.notify_all();
    } else {
        workAvailable_.notify_one();
    }
}

void TrackReadAhead::ExpectDirectories(const std::vector<Text>& dirs) {
    if (dirs.empty() || !wanted_) return;
    {
        const std::lock_guard lock(mutex_);
        for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) {
            directories_.push_front(DirectoryJob{*dir, false});
        }
    }
    if (allReaders_) workAvailable_.notify_all();
}

// The walk skips directories it entered before by another path; those announced ahead of the
// one it enters are behind it now.
void TrackReadAhead::Entering(const Text& dir) {
    const std::lock_guard lock(mutex_);
    const auto reached = std::find_if(directories_.begin(), directories_.end(),
                                      [&](const DirectoryJob& job) { return job.path == dir; });
    if (reached != directories_.end()) directories_.erase(directories_.begin(), reached + 1);
}

int TrackReadAhead::ReadersAllowed() const {
    return allReaders_ ? shape_.threads : shape_.warmReaders;
}

bool TrackReadAhead::FileWorkAvailable() const {
    return readersAtWork_ < ReadersAllowed() && UnstartedInWindow() > 0;
}

std::size_t TrackReadAhead::UnstartedInWindow() const {
    const std::size_t reach = std::min(jobs_.size(), shape_.window);
    return reach > started_ ? reach - started_ : 0;
}

// In a row: one file just written or just played may be cold in a library that is not.
void TrackReadAhead::NoteRead(bool waitedForDisk) {
    coldReads_ = waitedForDisk ? coldReads_ + 1 : 0;
    if (allReaders_ || coldReads_ < shape_.coldReadsBeforeAllReaders) return;
    allReaders_ = true;
    workAvailable_.notify_all();
}

// Warming a directory costs an open of each of its files: worth it only when the disk is slow.
std::optional<Text> TrackReadAhead::ClaimDirectory() {
    if (!allReaders_) return std::nullopt;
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
    std::vector<Job*> run;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (FileWorkAvailable()) {
            if (!legacyText) legacyText.emplace(codePage_);
            ReadFiles(lock, {tables_.id3v1GenreNames, tables_.wmaAttributeNames, *legacyText}, run);
        } else if (std::optional<Text> dir = ClaimDirectory()) {
            lock.unlock();
            WarmDirectory(*dir, wanted_);
            lock.lock();
        } else {
            ++idleReaders_;
            workAvailable_.wait(lock);
            --idleReaders_;
        }
    }
}

// From memory a reader takes a run of files at a time, so that the walk and the reader meet at
// the lock once a run rather than once a file; from a slow disk each reader takes one file, so
// that as many reads as readers are outstanding.
void TrackReadAhead::ReadFiles(std::unique_lock<std::mutex>& lock, const TagTables& tables,
                               std::vector<Job*>& run) {
    const std::size_t count = std::min(UnstartedInWindow(), allReaders_ ? 1 : shape_.warmBatch);
    run.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Job& job = jobs_[started_++];
        job.state = JobState::Reading;
        run.push_back(&job);
    }
    ++readersAtWork_;
    lock.unlock();
    std::size_t done = 0;
    while (done < run.size()) {
        Job& job = *run[done++];
        job.read = ReadStampedTrack(job.path, tables);
        if (job.read.waitedForDisk && GiveBackRestIfCold(run, done)) break;
    }
    lock.lock();
    for (std::size_t i = 0; i < done; ++i) {
        if (!run[i]->read.waitedForDisk) NoteRead(false);
        run[i]->state = JobState::Done;
    }
    --readersAtWork_;
    if (takerWaits_) jobDone_.notify_one();
}

// A run taken from memory may meet the disk: once every reader is to read, the files of the run
// not read yet go back, unless others were taken after them, so that the disk gets them at once
// rather than one after another.
bool TrackReadAhead::GiveBackRestIfCold(std::span<Job* const> run, std::size_t done) {
    const std::lock_guard lock(mutex_);
    NoteRead(true);
    const std::size_t rest = run.size() - done;
    const bool lastTaken = started_ > 0 && &jobs_[started_ - 1] == run.back();
    if (!allReaders_ || rest == 0 || !lastTaken) return false;
    for (Job* job : run.subspan(done)) job->state = JobState::Waiting;
    started_ -= rest;
    workAvailable_.notify_all();
    return true;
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
    if (idleReaders_ == 0 || !FileWorkAvailable()) return;
    if (allReaders_ || UnstartedInWindow() >= shape_.warmBatch) workAvailable_.notify_one();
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
    workAvailable_.notify_all();
    takerWaits_ = true;
    jobDone_.wait(
        lock, [this] { return readersAtWork_ == 0 && (readers_.empty() || !FileWorkAvailable()); });
    takerWaits_ = false;
}

TrackInfo TrackReadAhead::ReadNow(const Text& path) {
    if (readers_.empty()) return ReadTrackInfo(path, tables_);
    StampedTrack read = ReadStampedTrack(path, tables_);
    const std::lock_guard lock(mutex_);
    NoteRead(read.waitedForDisk);
    return std::move(read.info);
}

}  // namespace murvane
