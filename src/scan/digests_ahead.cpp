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

void DigestsAhead::HashDue(const Text& path, const FileStamp& stamp, std::span<unsigned char> slice,
                           const std::function<bool()>& keepGoing) {
    std::vector<Due> due;
    {
        const std::lock_guard lock(mutex_);
        due = ClaimDue(path, stamp);
    }
    // The first one of the size first: the walk asks for it before the file at hand.
    for (const Due& file : due) Hash(file, slice, keepGoing);
}

// Another path to the first file of a size (a hard link, a link) makes nothing due: the walk
// hands one physical file over once.
std::vector<DigestsAhead::Due> DigestsAhead::ClaimDue(const Text& path, const FileStamp& stamp) {
    if (!stamp.regular) return {};
    const auto [first, inserted] =
        firstOfSize_.try_emplace(stamp.size, FirstOfSize{stamp.id, path});
    if (inserted || first->second.id == stamp.id) return {};
    std::vector<Due> due;
    for (const Due& file : {Due{first->second.path, first->second.id}, Due{path, stamp.id}}) {
        if (records_.try_emplace(file.id).second) due.push_back(file);
    }
    return due;
}

// The stamp is taken again from the descriptor that is hashed, so that the digest is known to
// come from the file that stamp describes.
void DigestsAhead::Hash(const Due& due, std::span<unsigned char> slice,
                        const std::function<bool()>& keepGoing) {
    FileStamp opened;
    const int fd = OpenRegularFile(due.path, opened);
    if (fd < 0 || opened.id != due.id) {
        if (fd >= 0) ::close(fd);
        Finish(due.id, {});
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        Record& record = records_.at(due.id);
        record.stamp = opened;
        record.state = State::Hashing;
    }
    const Md5Outcome md5 = Md5OfDescriptor(fd, opened.size, slice, keepGoing);
    ::close(fd);
    Finish(due.id, md5);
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
    firstOfSize_.try_emplace(stamp.size, FirstOfSize{stamp.id, path});
}

// A file a reader claimed but has not opened yet has no stamp to compare.
bool DigestsAhead::InFlight(const Record& record, const FileStamp& stamp) const {
    return record.state == State::Claimed ||
           (record.state == State::Hashing && record.stamp == stamp);
}

bool DigestsAhead::Holds(const FileStamp& stamp) {
    const std::lock_guard lock(mutex_);
    const auto found = records_.find(stamp.id);
    if (found == records_.end()) return false;
    const Record& record = found->second;
    return (record.state == State::Hashing || record.state == State::Done) && record.stamp == stamp;
}

std::optional<Md5Outcome> DigestsAhead::Take(const FileStamp& stamp,
                                             const std::function<bool()>& keepGoing) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextEvents = Clock::now() + kEventsEvery;
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto [found, inserted] = records_.try_emplace(
            stamp.id, Record{.state = State::TakenByWalk, .stamp = {}, .hex = {}});
        if (inserted) return std::nullopt;
        const Record& record = found->second;
        if (record.state == State::Done && record.stamp == stamp) return Md5Outcome{record.hex};
        // Failed, made from another state of the file, or the walk's own.
        if (!InFlight(record, stamp)) return std::nullopt;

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
