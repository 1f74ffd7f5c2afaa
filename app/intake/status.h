#pragma once
// An item's one inbox status with its reason, and the item as the inbox shows it;
// both derived on every request from the item and the stores, never stored.
#include <string>

#include "app/intake/seams.h"
#include "engine/core/json.h"

namespace cw::intake {

// `who` is the owner the run or batch is looked up under.
Json status_of(const Intake& intake, const IntakeItem& item, const std::string& who);
// The item's fields, then its status; "_keys" kept only when `keys` is set.
Json describe(const Intake& intake, const IntakeItem& item, const std::string& who, bool keys = false);

}  // namespace cw::intake
