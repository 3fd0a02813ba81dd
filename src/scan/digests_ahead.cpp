#include "scan/digests_ahead.h"

#include <unistd.h>

#include <chrono>

#include "platform/descriptor_md5.h"
#include "platform/ends_digest.h"
#include "platform/regular_file.h"

namespace murvane {
namespace {

// As often as the walk's thread runs the window's events between two slices of its own hash.
constexpr std::chrono::milliseconds kEventsEvery{2};

static_assert(kMd5SliceBytes >= 2 * kEndBlockBytes, "the slice holds both ends");

}  // namespace

// The first one of the size first: the walk asks for it before the file at hand.
void DigestsAhead::HashDue(const Text& path, const FileStamp& stamp, std::span<unsigned char> slice,
                           const std::function<bool()>& keepGoing) {
    Current current;
    current.file = Due{path, stamp};
    for (const Due& due : ClaimDue(current, slice)) HashAgain(due, slice, keepGoing);
}

std::optional<bool> DigestsAhead::OpenAndHashDue(const Text& path, std::span<unsigned char> slice,
                                                 const std::function<bool()>& keepGoing) {
    Current current;
    current.file.path = path;
    current.fd = OpenRegularFile(path, current.file.stamp);
    if (current.fd < 0) return std::nullopt;
    const std::vector<Due> due = ClaimDue(current, slice);
    std::optional<bool> waitedForDisk = current.waitedForDisk;
    for (const Due& file : due) {
        bool waited = false;
        if (file.stamp.id == current.file.stamp.id) {
            HashOpen(current.fd, file, slice, keepGoing, &waited);
        } else {
            HashAgain(file, slice, keepGoing, &waited);
        }
        waitedForDisk = waitedForDisk.value_or(false) || waited;
    }
    ::close(current.fd);
    return waitedForDisk;
}

// Another path to a waiting file (a hard link, a link) makes nothing due: the walk hands one
// physical file over once. The ends are read outside the lock, so that the other readers go on
// meanwhile; a file of the size that comes then goes to the signatures as this one does.
std::vector<DigestsAhead::Due> DigestsAhead::ClaimDue(Current& current,
                                                      std::span<unsigned char> slice) {
    const FileStamp& stamp = current.file.stamp;
    if (!stamp.regular) return {};
    std::optional<Due> firstOfSize;
    {
        const std::lock_guard lock(mutex_);
        const Due* first = firstOfKind_.bySize.Waiting(stamp.size);
        if (first != nullptr && first->stamp.id == stamp.id) return {};
        auto arrival = firstOfKind_.bySize.Arrive(stamp.size, [&] { return current.file; });
        if (arrival.first) return {};
        firstOfSize = std::move(arrival.waiting);
    }
    const std::optional<ContentSignature> firstSigned =
        firstOfSize ? SignatureOf(*firstOfSize, -1, slice) : std::nullopt;
    const std::optional<ContentSignature> signature =
        SignatureOf(current.file, current.fd, slice, &current.waitedForDisk);

    const std::lock_guard lock(mutex_);
    std::vector<Due> due;
    if (firstSigned) JoinSignature(*firstSigned, std::move(*firstOfSize), due);
    if (signature) JoinSignature(*signature, current.file, due);
    // A file a reader or the walk already took up is not hashed twice.
    std::erase_if(due, [this](const Due& file) {
        const Record hashing{
            .state = State::Hashing, .stamp = file.stamp, .hex = {}, .ends = file.ends};
        return !records_.try_emplace(file.stamp.id, hashing).second;
    });
    return due;
}

// The signature of the file the stamp describes, read through `fd` or, with -1, through a
// descriptor opened here that must lead to that very file. Notes the ends in `file`.
std::optional<ContentSignature> DigestsAhead::SignatureOf(Due& file, int fd,
                                                          std::span<unsigned char> slice,
                                                          std::optional<bool>* waitedForDisk) {
    int own = -1;
    if (fd < 0) {
        FileStamp opened;
        own = OpenRegularFile(file.path, opened);
        if (own >= 0 && !(opened == file.stamp)) {
            ::close(own);
            return std::nullopt;
        }
        fd = own;
    }
    if (fd < 0) return std::nullopt;
    bool waited = false;
    const std::optional<std::uint64_t> ends =
        EndsDigestOfDescriptor({}, fd, file.stamp.size, slice, &waited);
    if (own >= 0) ::close(own);
    if (waitedForDisk != nullptr) *waitedForDisk = waited;
    if (!ends) return std::nullopt;
    file.ends = *ends;
    return ContentSignature{file.stamp.size, *ends};
}

// The first of a signature waits; a second one makes both due.
void DigestsAhead::JoinSignature(const ContentSignature& signature, Due file,
                                 std::vector<Due>& due) {
    const Due* first = firstOfKind_.bySignature.Waiting(signature);
    if (first != nullptr && first->stamp.id == file.stamp.id) return;
    auto arrival = firstOfKind_.bySignature.Arrive(signature, [&] { return file; });
    if (arrival.first) return;
    if (arrival.waiting) due.push_back(std::move(*arrival.waiting));
    due.push_back(std::move(file));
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
    firstOfKind_.bySize.KeepIfFirst(stamp.size, [&] { return Due{path, stamp}; });
}

std::optional<DigestsAhead::Ahead> DigestsAhead::Find(const FileStamp& stamp) {
    const std::lock_guard lock(mutex_);
    const auto found = records_.find(stamp.id);
    if (found == records_.end() || !(found->second.stamp == stamp)) return std::nullopt;
    const Record& record = found->second;
    if (record.state == State::Done || record.state == State::Hashing) {
        return Ahead{record.hex, record.ends};
    }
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
