#include "scan/digests_ahead.h"

#include <unistd.h>

#include <chrono>

#include "platform/descriptor_md5.h"
#include "platform/regular_file.h"

namespace murvane {
namespace {

// As often as the walk's thread runs the window's events between two slices of its own hash.
constexpr std::chrono::milliseconds kEventsEvery{2};

}  // namespace

// The first one of the size first: the walk asks for it before the file at hand.
void DigestsAhead::HashDue(const Text& path, const FileStamp& stamp, std::span<unsigned char> slice,
                           const std::function<bool()>& keepGoing) {
    for (const Due& due : ClaimDue(path, stamp)) HashAgain(due, slice, keepGoing);
}

std::optional<bool> DigestsAhead::OpenAndHashDue(const Text& path, std::span<unsigned char> slice,
                                                 const std::function<bool()>& keepGoing) {
    FileStamp stamp;
    const int fd = OpenRegularFile(path, stamp);
    if (fd < 0) return std::nullopt;
    std::optional<bool> waitedForDisk;
    for (const Due& due : ClaimDue(path, stamp)) {
        bool waited = false;
        if (due.stamp.id == stamp.id) {
            HashOpen(fd, due, slice, keepGoing, &waited);
        } else {
            HashAgain(due, slice, keepGoing, &waited);
        }
        waitedForDisk = waitedForDisk.value_or(false) || waited;
    }
    ::close(fd);
    return waitedForDisk;
}

// Another path to the first file of a size (a hard link, a link) makes nothing due: the walk
// hands one physical file over once.
std::vector<DigestsAhead::Due> DigestsAhead::ClaimDue(const Text& path, const FileStamp& stamp) {
    if (!stamp.regular) return {};
    const std::lock_guard lock(mutex_);
    const Due* first = firstOfSize_.Waiting(stamp.size);
    if (first != nullptr && first->stamp.id == stamp.id) return {};
    auto arrival = firstOfSize_.Arrive(stamp.size, [&] { return Due{path, stamp}; });
    if (arrival.firstOfSize) return {};
    std::vector<Due> due;
    if (arrival.waiting) due.push_back(std::move(*arrival.waiting));
    due.push_back(Due{path, stamp});
    // A file a reader or the walk already took up is not hashed twice.
    std::erase_if(due, [this](const Due& file) {
        const Record hashing{.state = State::Hashing, .stamp = file.stamp, .hex = {}};
        return !records_.try_emplace(file.stamp.id, hashing).second;
    });
    return due;
}

// A file opened again must still be the one its stamp describes, or its digest would be
// credited to a file it did not come from.
void DigestsAhead::HashAgain(const Due& due, std::span<unsigned char> slice,
                             const std::function<bool()>& keepGoing, bool* waitedForDisk) {
    FileStamp opened;
    const int fd = OpenRegularFile(due.path, opened);
    if (fd >= 0 && opened == due.stamp) {
        HashOpen(fd, due, slice, keepGoing, waitedForDisk);
    } else {
        Finish(due.stamp.id, {});
    }
    if (fd >= 0) ::close(fd);
}

void DigestsAhead::HashOpen(int fd, const Due& due, std::span<unsigned char> slice,
                            const std::function<bool()>& keepGoing, bool* waitedForDisk) {
    Finish(due.stamp.id, Md5OfDescriptor(fd, due.stamp.size, slice, keepGoing, waitedForDisk));
}

void DigestsAhead::Finish(const FileId& id, const Md5Outcome& md5) {
    const std::lock_guard lock(mutex_);
    Record& record = records_.at(id);
    record.state = md5.hex.empty() ? State::Failed : State::Done;
    record.hex = md5.hex;
    if (!md5.hex.empty()) ++hashed_;
    if (walkWaits_) finished_.notify_all();
}

void DigestsAhead::Note(const Text& path, const FileStamp& stamp) {
    if (!stamp.regular) return;
    const std::lock_guard lock(mutex_);
    firstOfSize_.KeepIfFirst(stamp.size, [&] { return Due{path, stamp}; });
}

std::optional<Text> DigestsAhead::Find(const FileStamp& stamp) {
    const std::lock_guard lock(mutex_);
    const auto found = records_.find(stamp.id);
    if (found == records_.end() || !(found->second.stamp == stamp)) return std::nullopt;
    const Record& record = found->second;
    if (record.state == State::Done || record.state == State::Hashing) return record.hex;
    return std::nullopt;
}

std::optional<Md5Outcome> DigestsAhead::Take(const FileStamp& stamp,
                                             const std::function<bool()>& keepGoing) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextEvents = Clock::now() + kEventsEvery;
    std::unique_lock lock(mutex_);
    for (;;) {
        const Record taken{.state = State::TakenByWalk, .stamp = stamp, .hex = {}};
        const auto [found, inserted] = records_.try_emplace(stamp.id, taken);
        if (inserted) return std::nullopt;
        const Record& record = found->second;
        // Failed, made from another state of the file, or the walk's own.
        if (!(record.stamp == stamp) || record.state == State::Failed ||
            record.state == State::TakenByWalk) {
            return std::nullopt;
        }
        if (record.state == State::Done) return Md5Outcome{record.hex};

        walkWaits_ = true;
        finished_.wait_until(lock, nextEvents);
        walkWaits_ = false;
        if (Clock::now() < nextEvents) continue;
        // The events may start another scan, which must not find this lock held.
        lock.unlock();
        const bool going = keepGoing();
        lock.lock();
        if (!going) return Md5Outcome{.hex = {}, .stopped = true};
        nextEvents = Clock::now() + kEventsEvery;
    }
}

long long DigestsAhead::HashedCount() {
    const std::lock_guard lock(mutex_);
    return hashed_;
}

}  // namespace murvane
