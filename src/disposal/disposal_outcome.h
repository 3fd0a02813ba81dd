// How the disposal ended for a path, kept so that a detail list rebuilt later still shows it.
#pragma once

#include "text/text.h"
#include "ui/form.h"

namespace murvane {

struct DisposalOutcome {
    RowState state = RowState::Listed;  // Done or Failed
    Text tooltip;
};

}  // namespace murvane
