#pragma once
// Period records: what month-end keeps of a statement once its run may be swept.
// Immutable values compared by every field, with a stored JSON form read back strictly.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/json.h"

namespace cw::readiness {

// A stored record that cannot be read back; its reader skips it and keeps the others.
class DamagedRecord : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "DamagedRecord"; }
};

using Text = std::optional<std::string>;

// The month pattern callers test a whole month text against.
inline constexpr std::string_view MONTH = "\\d{4}-(0[1-9]|1[0-2])";
inline constexpr std::string_view PERIOD_GAP = "period_gap";
// A statement check's statuses that make it a failure.
inline constexpr std::string_view FAIL = "FAIL";
inline constexpr std::string_view NOT_RUN = "NOT_RUN";
inline constexpr std::string_view UNREADABLE = "report_unreadable";

enum class EventKind : int { kExport = 0, kPost = 1, kBulkExport = 2 };
std::string_view event_kind_name(EventKind kind);

// The YYYY-MM month of an ISO date (extended, basic or week form, read from its first
// ten characters); none where it does not read as a real date. Never throws.
std::optional<std::string> month_of(const Text& day);

// A timestamp kept exactly as written, or none (`_when`).
Text when_of(const Json& value);
// A books-check reason code kept only beside the not-run status (`_reason`).
Text reason_of(const Json& reason, std::string_view status);

struct Account {
  Text institution;
  Text product;
  Text currency;
  Text key_id;
  Text masked;

  Text key() const;
  std::string label() const;
  Json to_json() const;
  static Account from_json(const Json& data);
  bool operator==(const Account&) const = default;
};

struct Failure {
  std::string source;  // "check", "finding" or "chain"
  std::string check_id;
  std::string status;
  Text reason = std::nullopt;
  Text control_id = std::nullopt;
  Text difference = std::nullopt;

  Json to_json() const;
  static Failure from_json(const Json& data);
  bool operator==(const Failure&) const = default;
};

struct Gap {
  std::string after;
  std::string before;

  // The months strictly between the two, ascending.
  std::vector<std::string> months() const;
  Json to_json() const;
  static Gap from_json(const Json& data);
  bool operator==(const Gap&) const = default;
};

struct Event {
  std::string kind;  // an EventKind name, kept as stored
  std::string at;
  Text fmt = std::nullopt;
  Text by = std::nullopt;
  std::optional<std::int64_t> count = std::nullopt;

  Json to_json() const;
  static Event from_json(const Json& data);
  bool operator==(const Event&) const = default;
};

struct SetAside {
  std::string by;
  std::string at;
  std::string reason;

  Json to_json() const;
  static SetAside from_json(const Json& data);
  bool operator==(const SetAside&) const = default;
};

struct BooksCheck {
  std::string status;
  std::int64_t to_review = 0;
  Text at = std::nullopt;
  Text reason = std::nullopt;

  bool nothing_to_review() const;
  bool compared() const;
  Json to_json() const;
  // Never throws: anything it cannot hold to the books check's rules is unreadable.
  static BooksCheck from_json(const Json& data);
  bool operator==(const BooksCheck&) const = default;
};

struct StatementRecord {
  std::string record_id;
  std::string run_id;
  std::string ref;
  Account account;
  Text period_start;
  Text period_end;
  std::string disposition;
  bool reconciled = false;
  Text chain_status;
  Text chain_reason;
  std::vector<Failure> failures;
  std::optional<Gap> gap;
  std::int64_t rows = 0;
  std::int64_t uncoded = 0;
  std::string harvested_at;
  std::vector<Event> events = {};
  std::optional<SetAside> set_aside = std::nullopt;
  std::optional<BooksCheck> books_check = std::nullopt;
  // The months, ascending, that were locked when the statement arrived: it is
  // kept but does not count there until the month is reopened, so a locked
  // month's contents never change.
  std::vector<std::string> held_after_lock = {};

  Text month() const;
  std::set<std::string> affected_months() const;
  // Whether the statement arrived after that month was locked.
  bool held_in(std::string_view month) const;
  std::string account_id() const;
  bool exported() const;
  bool posted() const;
  Json to_json() const;
  // Throws DamagedRecord on a damaged record.
  static StatementRecord from_json(const Json& data);
  bool operator==(const StatementRecord&) const = default;
};

// Reading helpers shared by the document records.
namespace stored {
// Python's truth value of a JSON value.
bool truthy(const Json& value);
// A text member: a string as it is, any other value in its JSON text form.
std::string text(const Json& value);
// int(): an integer, a number cut toward zero, true/false, whole-number text.
std::int64_t whole(const Json& value);
// The members of `data` (an object) named `name`, required.
const Json& required(const Json& data, std::string_view name);
// An optional text-or-null member taken as stored.
Json optional_member(const Json& data, std::string_view name);
std::vector<Event> events(const Json& data);
std::optional<SetAside> set_aside(const Json& data);
// "held_after_lock": absent or empty for none, else a list of month texts.
std::vector<std::string> held_after_lock(const Json& data);
// Writes the list only when it holds a month: a record that arrived in time keeps its stored form.
void put_held_after_lock(Json& out, const std::vector<std::string>& months);
bool held_in(const std::vector<std::string>& months, std::string_view month);
}  // namespace stored

}  // namespace cw::readiness
