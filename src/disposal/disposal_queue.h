// The paths waiting for the disposal worker, first in, first out, under one lock. The test of
// DisposalBusy by a request and the worker's last look at the queue happen under the same lock,
// so no path can be left waiting with no worker to take it up.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "match/match_state.h"
#include "platform/file_identity.h"
#include "text/text.h"

namespace murvane {

// A path chosen for disposal with what the scan knew of it, so that the worker acts only on the
// very file the scan saw and deletes it only while another copy of its key stays, without
// reading the scan's state.
struct DisposalRequest {
    Text path;
    std::optional<FileStamp> scanned;  // none when the scan did not see the path
    int scan = 0;                      // the scan whose list the path was chosen from
    std::optional<KeptCopy> kept;      // none when the path is the last copy of its key
};

class DisposalQueue {
  public:
    // Appends a request. True when no worker was running: `busy` is then 1 and the caller must
    // start one.
    bool Append(DisposalRequest request, std::atomic<int>& busy);
    std::optional<DisposalRequest> Head() const;  // a copy of the head
    void RemoveHead();
    // Empties the queue; tells how many requests it dropped.
    std::size_t Clear();
    std::size_t Size() const;
    // The worker's last step: when the queue is empty, sets `busy` to 0 and answers true.
    bool ReleaseIfEmpty(std::atomic<int>& busy);

  private:
    mutable std::mutex mutex_;
    std::deque<DisposalRequest> requests_;
};

}  // namespace murvane
