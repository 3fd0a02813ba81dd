#include "scan/track_read_ahead.h"

namespace murvane {

TrackReadAhead::TrackReadAhead(const TagTables& tables, ReadAheadShape shape)
    : tables_(tables), window_(shape.window) {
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

void TrackReadAhead::Expect(const std::vector<Text>& paths) {
    if (paths.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        for (const Text& path : paths) jobs_.push_back(Job{path, JobState::Waiting, {}});
    }
    workAvailable_.notify_all();
}

bool TrackReadAhead::WorkAvailable() const {
    return started_ < jobs_.size() && started_ < window_;
}

void TrackReadAhead::Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
        workAvailable_.wait(lock, [this] { return stopping_ || WorkAvailable(); });
        if (stopping_) return;
        Job& job = jobs_[started_++];
        job.state = JobState::Reading;
        ++reading_;
        lock.unlock();
        StampedTrack read = ReadStampedTrack(job.path, tables_);
        lock.lock();
        job.read = std::move(read);
        job.state = JobState::Done;
        --reading_;
        jobDone_.notify_all();
    }
}

// Only a job no reader holds may go.
void TrackReadAhead::DropFront() {
    jobs_.pop_front();
    if (started_ > 0) --started_;
}

TrackInfo TrackReadAhead::Take(const Text& path, const std::optional<FileStamp>& stamp) {
    std::unique_lock lock(mutex_);
    const auto frontSettled = [this] { return jobs_.front().state != JobState::Reading; };
    while (!jobs_.empty() && jobs_.front().path != path) {
        jobDone_.wait(lock, frontSettled);
        DropFront();
    }
    if (jobs_.empty()) {
        lock.unlock();
        return ReadNow(path);
    }

    // Waiting for a read not yet begun would only add a thread switch: read it here.
    const bool begun = jobs_.front().state != JobState::Waiting;
    if (begun) jobDone_.wait(lock, frontSettled);
    StampedTrack read = std::move(jobs_.front().read);
    DropFront();
    lock.unlock();
    workAvailable_.notify_one();

    if (!begun || !read.stamp || !stamp || !(*read.stamp == *stamp)) return ReadNow(path);
    return std::move(read.info);
}

void TrackReadAhead::WaitForReads() {
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [this] { return reading_ == 0 && (readers_.empty() || !WorkAvailable()); });
}

TrackInfo TrackReadAhead::ReadNow(const Text& path) const {
    return ReadTrackInfo(path, tables_);
}

}  // namespace murvane
