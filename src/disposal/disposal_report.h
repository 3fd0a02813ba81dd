// What the worker tells the program about each path it dealt with, from its own thread.
#pragma once

#include "disposal/disposal_result.h"
#include "text/text.h"

namespace murvane {

enum class DisposalAction { Trash, Delete, Move };

struct DisposalReport {
    Text path;
    DisposalAction action = DisposalAction::Delete;
    DisposalResult result;
};

class DisposalReports {
  public:
    virtual ~DisposalReports() = default;
    // Called on the worker's thread, once per deletion or move it attempted or refused. The
    // receiver hands the report on to the UI thread; it must not wait for that thread.
    virtual void Disposed(const DisposalReport& report) = 0;
};

}  // namespace murvane
