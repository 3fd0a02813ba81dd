#include "scan/track_read_ahead.h"

#include <algorithm>

#include "platform/cache_warming.h"
#include "platform/descriptor_md5.h"
#include "platform/legacy_text.h"
#include "scan/tag_bytes_of_kind.h"
#include "tags/music_kind.h"

namespace murvane {

TrackReadAhead::TrackReadAhead(const TagTables& tables, const Text& codePage, ReadAheadShape shape,
                               NameFilter wanted, DigestsAhead* digests, bool keepFilesOpen)
    : tables_(tables),
      codePage_(codePage),
      readersAtWork_(shape.coldReadsBeforeReaders <= 0
                         ? shape.threads
                         : std::min(shape.readersWhileWarm, shape.threads)),
      shape_(shape),
      wanted_(std::move(wanted)),
      digests_(digests),
      keepFilesOpen_(keepFilesOpen) {
    if (digests_ && readersAtWork_ > 0) digests_->ReadersAtWork();
    if (readersAtWork_ > 0) StartReaders();
}

// Only when they are put to work: while no other thread runs, the process allocates and locks
// without the atomic operations and the cross-processor flushes that threads cost it (a warm
// scan of 100 000 files took 0.95 of the time with no reader started).
void TrackReadAhead::StartReaders() {
    if (!readers_.empty()) return;
    readers_.reserve(static_cast<std::size_t>(shape_.threads));
    for (int i = 0; i < shape_.threads; ++i) readers_.emplace_back([this, i] { Serve(i); });
}

TrackReadAhead::~TrackReadAhead() {
    ending_ = true;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    putToWork_.notify_all();
    for (std::thread& reader : readers_) reader.join();
}

void TrackReadAhead::Expect(std::vector<Text> paths) {
    if (paths.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        for (Text& path : paths) jobs_.emplace_back(std::move(path));
    }
    if (readersAtWork_ > 0) workAvailable_.notify_all();
}

void TrackReadAhead::ExpectDirectories(const std::vector<Text>& dirs) {
    if (dirs.empty() || !wanted_) return;
    {
        const std::lock_guard lock(mutex_);
        for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) {
            directories_.push_front(DirectoryJob{*dir, false});
        }
    }
    if (readersAtWork_ > 0) workAvailable_.notify_all();
}

// The walk skips directories it entered before by another path; those announced ahead of the
// one it enters are behind it now.
void TrackReadAhead::Entering(const Text& dir) {
    // Every file of the directory entered before was handed over before this one is entered.
    // Only a warming keeps files, and it warms only while all readers work and only directories
    // still ahead of the walk.
    if (AllReadersAtWork() && !lastEntered_.empty()) warmed_.Done(lastEntered_);
    lastEntered_ = dir;
    const std::lock_guard lock(mutex_);
    const auto reached = std::find_if(directories_.begin(), directories_.end(),
                                      [&](const DirectoryJob& job) { return job.path == dir; });
    if (reached != directories_.end()) directories_.erase(directories_.begin(), reached + 1);
}

bool TrackReadAhead::FileWorkAvailable() const {
    return readersAtWork_ > 0 && started_ < jobs_.size() && started_ < shape_.window;
}

std::optional<Text> TrackReadAhead::ClaimDirectory() {
    // Warming directories pays only where files are cold.
    if (!AllReadersAtWork()) return std::nullopt;
    const std::size_t reach = std::min(directories_.size(), shape_.directoryWindow);
    for (std::size_t i = 0; i < reach; ++i) {
        if (directories_[i].claimed) continue;
        directories_[i].claimed = true;
        return directories_[i].path;
    }
    return std::nullopt;
}

// Files in turn come first: the walk waits for them now, and only for them.
void TrackReadAhead::Serve(int index) {
    // Made at the first file: opening a converter costs more than a warm scan's read, and in a
    // warm scan the readers never read.
    std::optional<LegacyTextConverter> legacyText;
    std::unique_ptr<unsigned char[]> slice;  // made at the first file to hash
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (index >= readersAtWork_) {
            putToWork_.wait(lock);
        } else if (FileWorkAvailable() && digests_ && !AllReadersAtWork()) {
            HashOnly(lock, slice);
        } else if (FileWorkAvailable()) {
            if (!legacyText) legacyText.emplace(codePage_);
            const ReadFrom file =
                ReadFile(lock, {tables_.id3v1GenreNames, tables_.wmaAttributeNames, *legacyText});
            if (digests_ && file.stamp) HashDue(lock, file, slice);
        } else if (std::optional<Text> dir = ClaimDirectory()) {
            lock.unlock();
            WarmDirectory(
                *dir, [this](const Text& name) { return WarmedBytesOf(name); },
                [this] { return !ending_.load(); },
                [this, &dir](const Text& name, int fd) { return warmed_.Keep(*dir, name, fd); });
            lock.lock();
            ++directoriesWarmed_;
        } else {
            ++idleReaders_;
            workAvailable_.wait(lock);
            --idleReaders_;
        }
    }
}

std::optional<TagBytes> TrackReadAhead::WarmedBytesOf(const Text& name) const {
    if (!wanted_(name)) return std::nullopt;
    return TagBytesOf(MusicKindOf(name));
}

// The job may go as soon as it is done: what the hash needs is kept apart.
TrackReadAhead::ReadFrom TrackReadAhead::ReadFile(std::unique_lock<std::mutex>& lock,
                                                  const TagTables& tables) {
    Job& job = jobs_[started_++];
    job.state = JobState::Reading;
    ++reading_;
    lock.unlock();
    StampedTrack read = ReadStampedTrack(job.path, TakeWarmed(job.path), tables, keepFilesOpen_);
    lock.lock();
    ReadFrom file{digests_ ? job.path : Text(), read.stamp};
    job.read = std::make_unique<StampedTrack>(std::move(read));
    job.state = JobState::Done;
    --reading_;
    if (takerWaits_) jobDone_.notify_one();
    return file;
}

// From memory the walk's thread reads tags faster than it could take them from a reader, so
// before files were found cold a reader only hashes: it opens the file to learn its size, and
// the job, done at once with no record, leaves the tags to the walk's thread.
// Its hashes also tell when files are cold, as the walk's reads of tags do: a file hashed ahead
// is in memory when the walk reads its tags.
void TrackReadAhead::HashOnly(std::unique_lock<std::mutex>& lock,
                              std::unique_ptr<unsigned char[]>& slice) {
    Job& job = jobs_[started_++];
    job.state = JobState::Done;
    const std::optional<bool> waitedForDisk =
        HashDue(lock, ReadFrom{job.path, std::nullopt}, slice);
    if (!waitedForDisk) return;
    coldHashes_ = *waitedForDisk ? coldHashes_ + 1 : 0;
    if (coldHashes_ >= shape_.coldReadsBeforeReaders) PutAllReadersToWork();
}

// After the record is handed on, so that the walk does not wait for a hash to get its tags. A
// file without a stamp is opened to learn its size, and then whether it was cold is told.
std::optional<bool> TrackReadAhead::HashDue(std::unique_lock<std::mutex>& lock,
                                            const ReadFrom& file,
                                            std::unique_ptr<unsigned char[]>& slice) {
    ++hashing_;
    lock.unlock();
    if (!slice) slice = std::make_unique_for_overwrite<unsigned char[]>(kMd5SliceBytes);
    const std::span<unsigned char> bytes{slice.get(), static_cast<std::size_t>(kMd5SliceBytes)};
    const auto keepGoing = [this] { return !ending_.load(); };
    std::optional<bool> waitedForDisk;
    if (file.stamp) {
        digests_->HashDue(file.path, *file.stamp, bytes, keepGoing);
    } else {
        waitedForDisk = digests_->OpenAndHashDue(file.path, bytes, keepGoing);
    }
    lock.lock();
    --hashing_;
    if (takerWaits_) jobDone_.notify_one();
    return waitedForDisk;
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

// A reader that only hashes is woken once the walk has used up half of its lead, not at every
// file: from memory a wake-up costs the walk about as much as the hash it saves.
void TrackReadAhead::WakeAReaderIfWorkWaits() {
    if (idleReaders_ == 0 || !FileWorkAvailable()) return;
    if (digests_ && !AllReadersAtWork() && started_ > shape_.window / 2) return;
    workAvailable_.notify_one();
}

StampedTrack TrackReadAhead::Take(const Text& path, const std::optional<FileStamp>& stamp,
                                  OpenedFile opened) {
    std::unique_lock lock(mutex_);
    while (!jobs_.empty() && jobs_.front().path != path) {
        WaitForFront(lock);
        DropFront();
    }
    if (jobs_.empty()) {
        lock.unlock();
        NoteUnseen(path, stamp);
        return ReadNow(path, stamp, std::move(opened));
    }

    // Waiting for a read not yet begun would only add a thread switch: read it here.
    const bool begun = jobs_.front().state != JobState::Waiting;
    std::unique_ptr<StampedTrack> read;
    if (begun) {
        WaitForFront(lock);
        read = std::move(jobs_.front().read);
    }
    DropFront();
    WakeAReaderIfWorkWaits();
    lock.unlock();
    if (!begun) NoteUnseen(path, stamp);

    if (!read || !read->stamp || !stamp || !(*read->stamp == *stamp)) {
        return ReadNow(path, stamp, std::move(opened));
    }
    if (!AllReadersAtWork()) CountColdRead(read->waitedForDisk);
    ++readAhead_;
    return std::move(*read);
}

void TrackReadAhead::WaitForReads() {
    std::unique_lock lock(mutex_);
    takerWaits_ = true;
    jobDone_.wait(lock, [this] {
        return reading_ == 0 && hashing_ == 0 && (shape_.threads == 0 || !FileWorkAvailable());
    });
    takerWaits_ = false;
}

// A file no reader opened still tells the readers that its size is taken.
void TrackReadAhead::NoteUnseen(const Text& path, const std::optional<FileStamp>& stamp) {
    if (digests_ && stamp && readersAtWork_ > 0) digests_->Note(path, *stamp);
}

StampedTrack TrackReadAhead::ReadNow(const Text& path, const std::optional<FileStamp>& stamp,
                                     OpenedFile opened) {
    // Only a warming keeps files, and only readers that all work warm.
    if (!opened.IsOpen() && AllReadersAtWork()) opened = WarmedAsAtTurn(path, stamp);
    StampedTrack read = ReadStampedTrack(path, std::move(opened), tables_, keepFilesOpen_);
    if (!AllReadersAtWork() && shape_.threads > 0) CountColdRead(read.waitedForDisk);
    ++readAtTurn_;
    return read;
}

ReadAheadCounts TrackReadAhead::Counts() {
    const std::lock_guard lock(mutex_);
    return {readAhead_, readAtTurn_, directoriesWarmed_, warmed_.Counts()};
}

// The stamp comes from the descriptor now, not from when the warming opened it: a file changed
// since is read as it is now, and one replaced since is read as the file its descriptor leads
// to, whose stamp then differs from the path's at its turn.
OpenedFile TrackReadAhead::TakeWarmed(const Text& path) {
    return RegularFileFrom(warmed_.Take(path));
}

// Read now, the file the warming opened serves only while it is the one the path led to at its
// turn: one removed or replaced since would otherwise be read in its stead.
OpenedFile TrackReadAhead::WarmedAsAtTurn(const Text& path, const std::optional<FileStamp>& stamp) {
    OpenedFile warmed = TakeWarmed(path);
    if (warmed.IsOpen() && stamp && warmed.Stamp() == *stamp) return warmed;
    return {};
}

// In a row: one file just written or just played may be cold in a library that is not.
void TrackReadAhead::CountColdRead(bool waitedForDisk) {
    coldReads_ = waitedForDisk ? coldReads_ + 1 : 0;
    if (coldReads_ < shape_.coldReadsBeforeReaders) return;
    StartReaders();
    const std::lock_guard lock(mutex_);
    PutAllReadersToWork();
}

void TrackReadAhead::PutAllReadersToWork() {
    if (digests_) digests_->ReadersAtWork();
    readersAtWork_ = shape_.threads;
    putToWork_.notify_all();
    workAvailable_.notify_all();
}

}  // namespace murvane
