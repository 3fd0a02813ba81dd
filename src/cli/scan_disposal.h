// `scan --dispose`: the disposal of the copies that the window's 自动处理全部 queues, every
// main-list row ticked and every question answered Yes, driven through the same reactions, so
// that the same safety rules hold and the same journal records what was done.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/json_writer.h"
#include "cli/scan_session.h"
#include "text/text.h"

namespace murvane {

enum class DisposalWay { Trash, Delete, Move };

struct DisposalOrder {
    DisposalWay way = DisposalWay::Trash;
    Text target;            // with Move: the directory, ending in the separator
    bool carryOut = false;  // --yes: dispose of the files; else only tell which would go
};

// The value of --dispose: "trash", "delete" or "move=DIR" with DIR the absolute path of an
// existing directory; nothing for anything else.
std::optional<DisposalOrder> ParseDisposalWay(const std::string& value);

// Writes `,\n "plan": [...]` (the files that would go, nothing touched) or, when the order is to
// carry it out, `,\n "disposals": [...]` (what became of each), one object a line. Every failure
// goes on `err` with its reason. False when a file could not be dealt with or the disposal did
// not end.
bool RunScanDisposal(ScanSession& session, const DisposalOrder& order, JsonWriter& json,
                     std::ostream& err);

}  // namespace murvane
