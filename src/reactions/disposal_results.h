// What the detail list shows once the worker has dealt with a path: its rows are unticked and
// drawn as done or failed, with what happened as their tooltip.
#pragma once

#include "disposal/disposal_report.h"
#include "reactions/app_context.h"

namespace murvane {

// Runs on the UI thread for each report of the worker.
void ShowDisposalResult(AppContext& app, const DisposalReport& report);

// Marks the detail-list row with the outcome recorded for its path, if there is one; true when
// there was.
bool ShowKnownOutcome(AppContext& app, int row, const Text& path);

// True when the file at `path` has been deleted or moved away since the scan.
bool AlreadyDisposed(const AppContext& app, const Text& path);

}  // namespace murvane
