#pragma once
// What a ledger write, or a retry of one, does next for one planned item, so that
// nothing is ever created twice: a created item never leads to a create, an attempt
// that may still be running is left alone, and an interrupted send is repeated with the
// same key only inside the provider's idempotency window; after it a person checks.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ledger/date_time.h"

namespace cw::publish {

// The item states the caller records (texts are the contract with the caller; an
// item's state is kept as text, so a text that is none of these is answered too).
inline constexpr std::string_view PLANNED = "planned";
inline constexpr std::string_view SENDING = "sending";
inline constexpr std::string_view CREATED = "created";
inline constexpr std::string_view ATTACHING = "attaching";
inline constexpr std::string_view DONE = "done";
inline constexpr std::string_view UNKNOWN = "unknown";
inline constexpr std::array<std::string_view, 6> STATES = {PLANNED, SENDING, CREATED, ATTACHING, DONE, UNKNOWN};

// The steps the machine answers.
inline constexpr std::string_view CREATE = "create";
inline constexpr std::string_view RESEND = "resend_same_key";
inline constexpr std::string_view ATTACH = "attach";
inline constexpr std::string_view FINISH = "finish";
inline constexpr std::string_view ASK_PERSON = "ask_a_person";
inline constexpr std::string_view NOTHING = "nothing";

inline constexpr Duration IN_FLIGHT = std::chrono::minutes(2);

struct ItemState {
  std::string state;
  // When the current send or attach began.
  std::optional<DateTime> since = std::nullopt;
  std::optional<std::string> ledger_id = std::nullopt;
  std::optional<std::string> attachment_id = std::nullopt;
  bool needs_attachment = true;
  // The attempt begun at `since` has ended.
  bool ended = false;
  std::vector<std::string> notes = {};
};

// One of the six step texts. Throws InvalidValue when `since` and `now` cannot be
// subtracted (one carries a UTC offset and the other does not).
std::string_view next_step(const ItemState& item, const DateTime& now, Duration idempotency_window,
                           Duration in_flight = IN_FLIGHT);

}  // namespace cw::publish
