/*
 * Three passes over the whole store list the items, test each listed copy and then write through
 * the store one item at a time. The two recovery passes differ in their test, an age against a
 * limit or a claim whose process is gone, and share one conditional refusal that compares the item
 * again inside the transition, because the list may be stale by then. The sweep tests only the age
 * since receipt and removes instead. Each pass counts just the writes that took effect and logs
 * nothing when there were none.
 */
#include "app/intake/recovery.h"

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace cw::intake {
namespace {

// The start the item's age runs from, and its limit; none for an item left alone.
struct Waiting {
  std::string start;
  std::chrono::seconds limit;
};

std::optional<Waiting> waiting(const IntakeItem& item, std::chrono::seconds older_than) {
  // A processing item without a claim time has no start to measure from, so it falls through and
  // is left alone.
  if (item.is(State::processing) && item.claimed_at) return Waiting{*item.claimed_at, older_than};
  if (item.is(State::received) && !item.quarantine)
    return Waiting{item.received_at, std::chrono::seconds(WAITING_TOO_LONG)};
  return std::nullopt;
}

// Strictly past the limit; a start not in the stored time form never is.
bool past(const std::string& start, std::chrono::seconds limit, std::chrono::system_clock::time_point now) {
  std::chrono::sys_seconds started;
  try {
    started = parse_time(start);
  } catch (const InvalidValue&) {
    return false;
  }
  // With a limit of one hour and a start of 10:00:00, exactly 11:00:00 is not past, but a fraction
  // of a second later is.
  return now - started > limit;
}

// Refused only as listed: a job that wrote the item since keeps its state and attempt.
bool refuse_as_listed(LocalIntakeStore& store, const IntakeItem& listed) {
  const State listed_state = listed.is(State::processing) ? State::processing : State::received;
  const auto written =
      store.transition(listed.tenant, listed.item_id, {listed_state}, State::refused, [&](IntakeItem& current) {
        // The state alone is not enough: an item claimed again since the listing is "processing"
        // too, but with another claim time.
        if (current.claimed_at != listed.claimed_at || current.received_at != listed.received_at ||
            current.quarantine != listed.quarantine)
          return false;
        current.refusal = std::string(refusal_name(Refusal::processing_interrupted));
        return true;
      });
  return written.has_value();
}

void log_interrupted(int refused) {
  if (refused > 0)
    log_event(spdlog::level::warn, std::string(INTAKE_LOGGER), "intake_interrupted", {{"items", refused}});
}

}  // namespace

int recover_interrupted(LocalIntakeStore& store, std::chrono::seconds older_than, const UtcClock& now) {
  const auto at = now();
  int refused = 0;
  for (const IntakeItem& listed : store.all_items()) {
    const auto found = waiting(listed, older_than);
    if (!found || !past(found->start, found->limit, at)) continue;
    if (refuse_as_listed(store, listed)) ++refused;
  }
  log_interrupted(refused);
  return refused;
}

int recover_abandoned(LocalIntakeStore& store) {
  int refused = 0;
  for (const IntakeItem& listed : store.all_items()) {
    if (!listed.is(State::processing)) continue;
    const auto claimant = store.claimant(listed);
    if (!claimant || is_running(*claimant)) continue;
    if (refuse_as_listed(store, listed)) ++refused;
  }
  log_interrupted(refused);
  return refused;
}

int sweep_items(LocalIntakeStore& store, const RetentionWindow& window, const UtcClock& now) {
  const auto at = now();
  int removed = 0;
  for (const IntakeItem& item : store.all_items()) {
    const auto limit = window(item);
    if (!limit || !past(item.received_at, *limit, at)) continue;
    if (store.remove(item.item_id)) ++removed;
  }
  if (removed > 0) log_event(spdlog::level::info, std::string(INTAKE_LOGGER), "intake_sweep", {{"removed", removed}});
  return removed;
}

}  // namespace cw::intake
