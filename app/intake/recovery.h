#pragma once
// Housekeeping of the intake store, for every tenant at once: items a job claimed and
// never finished, or that no job ever took, are refused as interrupted so a person
// can retry them; items older than their retention window are removed. Both decide
// on the records alone and never read an item's file.
#include <chrono>
#include <functional>
#include <optional>

#include "app/intake/store.h"

namespace cw::intake {

inline constexpr std::string_view INTAKE_LOGGER = "cobblewhistle.intake";

// An item's retention window; none keeps the item whatever its age.
using RetentionWindow = std::function<std::optional<std::chrono::seconds>(const IntakeItem&)>;
using UtcClock = std::function<std::chrono::system_clock::time_point()>;

// Refuses with "processing_interrupted" every item claimed more than `older_than` ago
// and every unquarantined item received more than WAITING_TOO_LONG ago and never
// claimed; returns how many. An item is refused only while its record is still the
// one listed, so a job that finished it meanwhile keeps what it wrote. A failed write
// ends the call with its error.
int recover_interrupted(LocalIntakeStore& store,
                        std::chrono::seconds older_than = std::chrono::seconds(INTERRUPTED_AFTER),
                        const UtcClock& now = std::chrono::system_clock::now);
// At start-up: refuses with "processing_interrupted", whatever its age, every item
// still "processing" whose claim names a process that no longer runs; returns how many.
// An item whose claim names no process is left to recover_interrupted.
int recover_abandoned(LocalIntakeStore& store);
// Removes every item received longer ago than its window; returns how many went whole.
int sweep_items(LocalIntakeStore& store, const RetentionWindow& window,
                const UtcClock& now = std::chrono::system_clock::now);

}  // namespace cw::intake
