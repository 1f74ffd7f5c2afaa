#include "engine/ledger/publish/state_machine.h"

namespace cw::publish {

std::string_view next_step(const ItemState& item, const DateTime& now, Duration idempotency_window,
                           Duration in_flight) {
  if (item.state == PLANNED) return CREATE;
  if (item.state == SENDING || item.state == ATTACHING) {
    // A `since` later than `now` gives an age below zero, below every bound.
    const std::optional<Duration> age = item.since ? std::optional<Duration>(now - *item.since) : std::nullopt;
    if (age && !item.ended && *age < in_flight) return NOTHING;
    if (item.state == ATTACHING) return ATTACH;
    if (age && *age < idempotency_window) return RESEND;
    return ASK_PERSON;
  }
  if (item.state == CREATED) return item.needs_attachment ? ATTACH : FINISH;
  return NOTHING;
}

}  // namespace cw::publish
