#pragma once
// The process that holds an item's claim, named so that a later process can tell
// whether it still runs. A pid alone is not enough: pids are reused, so the claim also
// holds the process's start time, and start times count from boot, so the boot too.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/json.h"

namespace cw::intake {

struct Claimant {
  std::int64_t pid = 0;
  std::string started;  // clock ticks since boot, as the kernel gives them
  std::string boot;     // the kernel's id of the current boot
  bool operator==(const Claimant&) const = default;
};

// The calling process.
Claimant this_process();
// Whether the process the claim names runs now; a zombie has ended.
bool is_running(const Claimant& claimant);

Json claimant_json(const Claimant& claimant);
// None for anything that is not a stored claimant.
std::optional<Claimant> claimant_from_json(const Json& data);

}  // namespace cw::intake
