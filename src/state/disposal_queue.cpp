/*
 * Keeps a first-in, first-out list of paths under one mutex, and ties the busy flag to that same
 * lock, so a path and the flag are never seen out of step.
 */
#include "state/disposal_queue.h"

namespace murvane {

bool DisposalQueue::Append(const Text& path, std::atomic<int>& busy) {
    std::lock_guard lock(mutex_);
    paths_.push_back(path);
    // exchange answers the old flag: 0 means no worker held it, so only this caller starts one.
    return busy.exchange(1) == 0;
}

std::optional<Text> DisposalQueue::Head() const {
    std::lock_guard lock(mutex_);
    if (paths_.empty()) return std::nullopt;
    return paths_.front();
}

void DisposalQueue::RemoveHead() {
    std::lock_guard lock(mutex_);
    if (!paths_.empty()) paths_.pop_front();
}

void DisposalQueue::Clear() {
    std::lock_guard lock(mutex_);
    paths_.clear();
}

std::size_t DisposalQueue::Size() const {
    std::lock_guard lock(mutex_);
    return paths_.size();
}

bool DisposalQueue::ReleaseIfEmpty(std::atomic<int>& busy) {
    std::lock_guard lock(mutex_);
    if (!paths_.empty()) return false;
    busy = 0;
    return true;
}

}  // namespace murvane
