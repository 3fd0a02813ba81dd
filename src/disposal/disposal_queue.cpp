/*
 * Keeps requests in a deque guarded by one mutex. Append and ReleaseIfEmpty change the busy flag
 * under that mutex, so a request can never land between the worker's final empty check and its
 * release.
 */
#include "disposal/disposal_queue.h"

namespace murvane {

bool DisposalQueue::Append(DisposalRequest request, std::atomic<int>& busy) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    // The old value decides: 0 means no worker runs and the caller must start one; 1 means the
    // running worker will reach this request.
    return busy.exchange(1) == 0;
}

std::optional<DisposalRequest> DisposalQueue::Head() const {
    std::lock_guard lock(mutex_);
    if (requests_.empty()) return std::nullopt;
    // A copy, so the caller can use it after the lock is dropped; RemoveHead takes it off
    // separately.
    return requests_.front();
}

void DisposalQueue::RemoveHead() {
    std::lock_guard lock(mutex_);
    if (!requests_.empty()) requests_.pop_front();
}

std::size_t DisposalQueue::Clear() {
    std::lock_guard lock(mutex_);
    const std::size_t dropped = requests_.size();
    requests_.clear();
    return dropped;
}

std::size_t DisposalQueue::Size() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool DisposalQueue::ReleaseIfEmpty(std::atomic<int>& busy) {
    std::lock_guard lock(mutex_);
    if (!requests_.empty()) return false;
    busy = 0;
    return true;
}

}  // namespace murvane
