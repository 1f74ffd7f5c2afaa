#pragma once
// An item's one inbox status with its reason, and the item as the inbox shows it;
// both derived on every request from the item and the stores, never stored.
#include <string>

#include "app/intake/run_reads.h"
#include "app/intake/seams.h"
#include "engine/core/json.h"

namespace cw::intake {

// `who` is the owner the run or batch is looked up under.
// `reads`, when given, is shared by the views of one answer, so each run is read once.
Json status_of(const Intake& intake, const IntakeItem& item, const std::string& who, RunReads* reads = nullptr);
// The item's fields, then its status; "_keys" kept only when `keys` is set.
Json describe(const Intake& intake, const IntakeItem& item, const std::string& who, bool keys = false,
              RunReads* reads = nullptr);

}  // namespace cw::intake
