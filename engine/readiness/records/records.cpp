/*
 * Defines how period records and their nested parts are derived, written to JSON and read back.
 * Reading is strict for nested objects, where an unknown or mistyped member raises DamagedRecord
 * through damaged(), and looser for a record's own members, which go through the converters in
 * `stored`. A books check is the exception: a bad one becomes an unreadable check and the record
 * still loads. Months are worked out from dates by month_of and Gap::months, and affected_months
 * joins them for the locking and counting steps. The document records use the same `stored`
 * helpers, so a change there affects both kinds.
 */
#include "engine/readiness/records/records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/core/date.h"
#include "engine/ledger/books_check.h"

namespace cw::readiness {

namespace {

// Indexed by the numeric value of EventKind, so the order must follow that enum. The names are
// also stored in events and compared as text, so renaming one would leave filed events
// unrecognised.
constexpr std::array<std::string_view, 3> kEventKindNames = {"export", "post", "bulk_export"};
constexpr std::size_t kMaxWhenLength = 32;

// Being noreturn, it may stand as the last statement of a function that returns a value, as in
// whole and nested_count.
[[noreturn]] void damaged(const std::string& why) { throw DamagedRecord("damaged period record: " + why); }

Json text_json(const Text& value) { return value ? Json(*value) : Json(nullptr); }

// Accepts ASCII digits only, and says no to empty text.
bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Hours with optional minutes, seconds and fraction, then an optional UTC offset.
bool reads_as_time(std::string_view text) {
  // `at` is the reading position shared by both lambdas. For "09:30:15.25+02:00" it passes the
  // hours, two colon parts, the fraction and the offset, and the text is accepted only if it ends
  // there.
  std::size_t at = 0;
  // Moves on only when two digits are there, so a failed try consumes nothing.
  auto two = [&]() {
    if (at + 2 > text.size() || !digits(text.substr(at, 2))) return false;
    at += 2;
    return true;
  };
  if (!two()) return false;
  // The character after the hours settles the style for minutes and seconds: "09:30:15" and
  // "093015" both read, but "09:3015" does not.
  const bool extended = at < text.size() && text[at] == ':';
  auto part = [&]() {
    // Remembers the place before the colon, so that a part which fails gives the colon back and
    // the checks below reject it as trailing text.
    const std::size_t mark = at;
    if (extended) {
      if (at >= text.size() || text[at] != ':') return false;
      ++at;
    }
    if (!two()) {
      at = mark;
      return false;
    }
    return true;
  };
  // Both parts must have been read, so a fraction can follow seconds only: "09:30.5" is rejected.
  // The short circuit also means seconds are not tried without minutes.
  if (part() && part() && at < text.size() && (text[at] == '.' || text[at] == ',')) {
    ++at;
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == start) return false;
  }
  if (at == text.size()) return true;
  if (text[at] == 'Z') return at + 1 == text.size();
  if (text[at] != '+' && text[at] != '-') return false;
  ++at;
  if (!two()) return false;
  if (at == text.size()) return true;
  // The colon is optional, so "+02", "+0200" and "+02:00" all read.
  if (text[at] == ':') ++at;
  if (!two()) return false;
  if (at < text.size() && (text[at] == ':' || (text[at] >= '0' && text[at] <= '9'))) {
    // Offsets with seconds, as Python reads them.
    if (text[at] == ':') ++at;
    if (!two()) return false;
  }
  return at == text.size();
}

bool is_timestamp(std::string_view text) {
  // Text may begin with more than one reading of a date, so each prefix is tried until one
  // accounts for the whole text.
  for (const DatePrefix& prefix : iso8601_date_prefixes(text)) {
    if (prefix.length == text.size()) return true;
    // One character of any kind is skipped as the separator, and at least one must follow it. In
    // "2024-03-31T09:30" the prefix is 10 long and "09:30" is read as the time.
    if (prefix.length + 1 < text.size() && reads_as_time(text.substr(prefix.length + 1))) return true;
  }
  return false;
}

// A nested record's object: every member must name a field, every required field be there.
const Json& nested_object(const Json& data, std::string_view what, std::initializer_list<std::string_view> fields,
                          std::size_t required_count) {
  // The required fields must come first in `fields`, since `required_count` counts from the front:
  // a failure lists six fields, of which the first three are required. Presence is all that is
  // tested here; types are left to nested_text and nested_count.
  if (!data.is_object()) damaged(std::string(what) + " is not an object");
  for (auto it = data.begin(); it != data.end(); ++it) {
    bool known = false;
    for (std::string_view field : fields) known = known || it.key() == field;
    if (!known) damaged(std::string(what) + " has an unknown member");
  }
  std::size_t index = 0;
  for (std::string_view field : fields) {
    if (index++ < required_count && !data.contains(std::string(field))) damaged(std::string(what) + " lacks a member");
  }
  return data;
}

// A nested text-or-null field: any other JSON type fails the record.
Text nested_text(const Json& data, std::string_view name, bool nullable) {
  const auto it = data.find(std::string(name));
  if (it == data.end() || it->is_null()) {
    // An absent member gives none even when null is not allowed; nested_object is what reports
    // absence.
    if (!nullable && it != data.end()) damaged("a nested text member is null");
    return std::nullopt;
  }
  if (!it->is_string()) damaged("a nested member is not text");
  return it->get<std::string>();
}

std::string nested_required_text(const Json& data, std::string_view name) {
  // Dereferences without a test, so nested_object must already have confirmed that the member is
  // present. Null and other types throw inside nested_text.
  return *nested_text(data, name, false);
}

// A nested whole number or null.
std::optional<std::int64_t> nested_count(const Json& data, std::string_view name) {
  const auto it = data.find(std::string(name));
  if (it == data.end() || it->is_null()) return std::nullopt;
  // Negative whole numbers pass. Unlike stored::whole, this refuses booleans, text and fractions,
  // so 2.0 fails the record.
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
  if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
    return static_cast<std::int64_t>(it->get<std::uint64_t>());
  damaged("a nested count is not a whole number");
}

// "failures" and "events": null and other shapes fail; empty text and {} are none.
const Json* array_member(const Json& data, std::string_view name) {
  const auto it = data.find(std::string(name));
  if (it == data.end()) return nullptr;
  // The pointer refers into `data`. A null result means no entries, so callers simply skip their
  // loop.
  if (it->is_array()) return &*it;
  if ((it->is_string() && it->get_ref<const std::string&>().empty()) || (it->is_object() && it->empty())) return nullptr;
  damaged(std::string(name) + " is not an array");
}

template <typename T>
std::optional<T> optional_nested(const Json& data, std::string_view name) {
  const auto it = data.find(std::string(name));
  // Any falsy value reads as none, so null, an empty text and {} do not fail the record; a
  // non-empty value must be an object.
  if (it == data.end() || !stored::truthy(*it)) return std::nullopt;
  if (!it->is_object()) damaged(std::string(name) + " is not an object");
  return T::from_json(*it);
}

}  // namespace

// at() throws std::out_of_range for a value beyond the table instead of reading past it.
std::string_view event_kind_name(EventKind kind) { return kEventKindNames.at(static_cast<std::size_t>(kind)); }

// Gives the month as text, "2024-03" for "2024-03-31". Only the first ten characters are looked
// at, so a time after the date does not matter; an unreadable date gives none and does not throw.
std::optional<std::string> month_of(const Text& day) {
  if (!day || day->empty()) return std::nullopt;
  const std::string_view head = std::string_view(*day).substr(0, 10);
  const auto prefix = read_iso8601_date_prefix(head);
  if (!prefix) return std::nullopt;
  return iso_month(prefix->date);
}

Text when_of(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  // The length is tested first, which bounds the work spent on reading. Accepted text is returned
  // exactly as it was, without normalising its offset.
  if (text.size() > kMaxWhenLength || !is_timestamp(text)) return std::nullopt;
  return text;
}

// A reason is kept only beside the not-run status and only if its code is a known one.
// books_check_of and BooksCheck::from_json both rely on this, but react differently to none.
Text reason_of(const Json& reason, std::string_view status) {
  if (!reason.is_string() || status != books_check::status_name(books_check::NOT_RUN)) return std::nullopt;
  const std::string& code = reason.get_ref<const std::string&>();
  if (!books_check::reason_from_code(code)) return std::nullopt;
  return code;
}

// --- Account ---------------------------------------------------------------

Text Account::key() const {
  // The institution and key id are both needed. Product and currency may be missing, and their
  // places stay empty so that the parts cannot shift: "Bank||EUR|k1" has no product. The masked
  // number is left out, so a change in how it is printed does not make a new account.
  if (!institution || institution->empty() || !key_id || key_id->empty()) return std::nullopt;
  return *institution + "|" + product.value_or("") + "|" + currency.value_or("") + "|" + *key_id;
}

// Joins the parts that are present with single spaces. The currency is not shown, so two accounts
// that differ only in it have the same label.
std::string Account::label() const {
  std::string out;
  for (const Text* part : {&institution, &product, &masked}) {
    if (!*part || (*part)->empty()) continue;
    if (!out.empty()) out += ' ';
    out += **part;
  }
  return out.empty() ? "Account not identified" : out;
}

Json Account::to_json() const {
  Json out = Json::object();
  out["institution"] = text_json(institution);
  out["product"] = text_json(product);
  out["currency"] = text_json(currency);
  out["key_id"] = text_json(key_id);
  out["masked"] = text_json(masked);
  return out;
}

Account Account::from_json(const Json& data) {
  // All five members must be present, though each may be null; to_json writes them all for that
  // reason.
  nested_object(data, "account", {"institution", "product", "currency", "key_id", "masked"}, 5);
  return Account{nested_text(data, "institution", true), nested_text(data, "product", true),
                 nested_text(data, "currency", true), nested_text(data, "key_id", true),
                 nested_text(data, "masked", true)};
}

// --- Failure, Gap, Event, SetAside -----------------------------------------

Json Failure::to_json() const {
  Json out = Json::object();
  out["source"] = source;
  out["check_id"] = check_id;
  out["status"] = status;
  out["reason"] = text_json(reason);
  out["control_id"] = text_json(control_id);
  out["difference"] = text_json(difference);
  return out;
}

Failure Failure::from_json(const Json& data) {
  nested_object(data, "a failure", {"source", "check_id", "status", "reason", "control_id", "difference"}, 3);
  return Failure{nested_required_text(data, "source"), nested_required_text(data, "check_id"),
                 nested_required_text(data, "status"), nested_text(data, "reason", true),
                 nested_text(data, "control_id", true), nested_text(data, "difference", true)};
}

// Returns the months strictly between the two dates. From 2024-11-30 to 2025-02-01 it steps to
// 2024-12, rolls over to 2025-01, and stops at 2025-02. Dates in the same or in neighbouring
// months give nothing, and so does an unreadable date.
std::vector<std::string> Gap::months() const {
  const auto first = month_of(after);
  const auto last = month_of(before);
  std::vector<std::string> out;
  if (!first || !last) return out;
  int year = std::stoi(first->substr(0, 4));
  int month = std::stoi(first->substr(5, 2));
  const std::pair<int, int> end{std::stoi(last->substr(0, 4)), std::stoi(last->substr(5, 2))};
  while (true) {
    if (++month > 12) {
      month = 1;
      ++year;
    }
    // Compared as numbers: the text of a five-digit year would sort before "9999".
    if (std::pair(year, month) >= end) return out;
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d", year, month);
    out.emplace_back(buffer);
  }
}

Json Gap::to_json() const {
  Json out = Json::object();
  out["after"] = after;
  out["before"] = before;
  return out;
}

Gap Gap::from_json(const Json& data) {
  nested_object(data, "gap", {"after", "before"}, 2);
  return Gap{nested_required_text(data, "after"), nested_required_text(data, "before")};
}

Json Event::to_json() const {
  Json out = Json::object();
  out["kind"] = kind;
  out["at"] = at;
  out["fmt"] = text_json(fmt);
  out["by"] = text_json(by);
  out["count"] = count ? Json(*count) : Json(nullptr);
  return out;
}

Event Event::from_json(const Json& data) {
  // Only kind and time are required; the format, the person and the count may be absent or null.
  nested_object(data, "an event", {"kind", "at", "fmt", "by", "count"}, 2);
  return Event{nested_required_text(data, "kind"), nested_required_text(data, "at"), nested_text(data, "fmt", true),
               nested_text(data, "by", true), nested_count(data, "count")};
}

Json SetAside::to_json() const {
  Json out = Json::object();
  out["by"] = by;
  out["at"] = at;
  out["reason"] = reason;
  return out;
}

SetAside SetAside::from_json(const Json& data) {
  nested_object(data, "set_aside", {"by", "at", "reason"}, 3);
  return SetAside{nested_required_text(data, "by"), nested_required_text(data, "at"),
                  nested_required_text(data, "reason")};
}

// --- BooksCheck ---------------------------------------------------------------

bool BooksCheck::nothing_to_review() const {
  return status == books_check::status_name(books_check::NOTHING_TO_REVIEW);
}

// True when the check gave a result, whether or not it left items; a not-run or unreadable check
// gives false.
bool BooksCheck::compared() const {
  return nothing_to_review() || status == books_check::status_name(books_check::ITEMS_TO_REVIEW);
}

Json BooksCheck::to_json() const {
  Json out = Json::object();
  out["status"] = status;
  out["to_review"] = to_review;
  out["at"] = text_json(at);
  out["reason"] = text_json(reason);
  return out;
}

BooksCheck BooksCheck::from_json(const Json& data) {
  if (!data.is_object()) return BooksCheck{std::string(UNREADABLE), 0, std::nullopt, std::nullopt};
  // Outlives the references that `member` hands out for absent names, which would dangle if it
  // were created inside the lambda.
  const Json null_value;
  auto member = [&](const char* name) -> const Json& {
    const auto it = data.find(name);
    return it == data.end() ? null_value : *it;
  };
  const Json& status = member("status");
  const Json& to_review = member("to_review");
  const Json& reason = member("reason");
  const Text at = when_of(member("at"));
  // Made once the time is known, so each rejection below still keeps a readable time.
  const BooksCheck unreadable{std::string(UNREADABLE), 0, at, std::nullopt};
  if (!status.is_string() || !books_check::status_from_name(status.get_ref<const std::string&>())) return unreadable;
  const std::string& status_text = status.get_ref<const std::string&>();
  std::int64_t count = 0;
  // Stricter than stored::whole: a missing, fractional or text count makes the check unreadable,
  // so that it is not mistaken for a count of 0.
  if (to_review.is_number_integer() && !to_review.is_number_unsigned()) {
    count = to_review.get<std::int64_t>();
  } else if (to_review.is_number_unsigned() &&
             to_review.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    count = static_cast<std::int64_t>(to_review.get<std::uint64_t>());
  } else {
    return unreadable;
  }
  if (count < 0) return unreadable;
  if (status_text == books_check::status_name(books_check::NOTHING_TO_REVIEW) && count > 0) return unreadable;
  const Text kept_reason = reason_of(reason, status_text);
  // A reason that is present but not kept, being unknown or beside another status, discredits the
  // check. Null is fine with any status.
  if (!reason.is_null() && !kept_reason) return unreadable;
  return BooksCheck{status_text, count, at, kept_reason};
}

// --- StatementRecord ----------------------------------------------------------

Text StatementRecord::month() const { return month_of(period_end); }

// The month of the period's end plus the months of the gap before it. A statement ending
// 2024-04-30 whose gap runs from 2024-01-31 to 2024-04-01 affects February, March and April, so
// locks on the gap months matter to it too.
std::set<std::string> StatementRecord::affected_months() const {
  std::set<std::string> out;
  if (auto own = month()) out.insert(*own);
  if (gap)
    for (std::string& m : gap->months()) out.insert(std::move(m));
  return out;
}

// Falls back to the record's own id, so that statements without an account key are not merged into
// one account.
std::string StatementRecord::account_id() const { return account.key().value_or(record_id); }

// Any known event kind counts, including a post; posted() below accepts that one kind only.
bool StatementRecord::exported() const {
  for (const Event& event : events)
    for (std::string_view name : kEventKindNames)
      if (event.kind == name) return true;
  return false;
}

bool StatementRecord::posted() const {
  for (const Event& event : events)
    if (event.kind == event_kind_name(EventKind::kPost)) return true;
  return false;
}

Json StatementRecord::to_json() const {
  Json out = Json::object();
  out["record_id"] = record_id;
  out["run_id"] = run_id;
  out["ref"] = ref;
  out["account"] = account.to_json();
  out["period_start"] = text_json(period_start);
  out["period_end"] = text_json(period_end);
  out["disposition"] = disposition;
  out["reconciled"] = reconciled;
  out["chain_status"] = text_json(chain_status);
  out["chain_reason"] = text_json(chain_reason);
  Json failure_list = Json::array();
  for (const Failure& failure : failures) failure_list.push_back(failure.to_json());
  out["failures"] = std::move(failure_list);
  out["gap"] = gap ? gap->to_json() : Json(nullptr);
  out["rows"] = rows;
  out["uncoded"] = uncoded;
  out["harvested_at"] = harvested_at;
  Json event_list = Json::array();
  for (const Event& event : events) event_list.push_back(event.to_json());
  out["events"] = std::move(event_list);
  out["set_aside"] = set_aside ? set_aside->to_json() : Json(nullptr);
  out["books_check"] = books_check ? books_check->to_json() : Json(nullptr);
  stored::put_held_after_lock(out, held_after_lock);
  return out;
}

// Throws DamagedRecord for a missing required member or a bad nested one. Unknown members at this
// level are ignored, unlike those inside nested objects.
StatementRecord StatementRecord::from_json(const Json& data) {
  if (!data.is_object()) damaged("not an object");
  using namespace stored;
  auto as_text = [&](std::string_view name) -> Text {
    const Json value = optional_member(data, name);
    if (value.is_null()) return std::nullopt;
    return text(value);
  };
  StatementRecord record;
  record.record_id = text(required(data, "record_id"));
  record.run_id = text(required(data, "run_id"));
  record.ref = text(required(data, "ref"));
  record.account = Account::from_json(required(data, "account"));
  record.period_start = as_text("period_start");
  record.period_end = as_text("period_end");
  record.disposition = text(required(data, "disposition"));
  record.reconciled = truthy(required(data, "reconciled"));
  record.chain_status = as_text("chain_status");
  record.chain_reason = as_text("chain_reason");
  if (const Json* list = array_member(data, "failures"))
    for (const Json& element : *list) record.failures.push_back(Failure::from_json(element));
  record.gap = optional_nested<Gap>(data, "gap");
  record.rows = whole(required(data, "rows"));
  record.uncoded = whole(required(data, "uncoded"));
  record.harvested_at = text(required(data, "harvested_at"));
  record.events = stored::events(data);
  record.set_aside = stored::set_aside(data);
  const auto books = data.find("books_check");
  // Absent or null means no check was recorded, which stays distinct from a check that is there
  // but unreadable.
  if (books != data.end() && !books->is_null()) record.books_check = BooksCheck::from_json(*books);
  record.held_after_lock = stored::held_after_lock(data);
  return record;
}

bool StatementRecord::held_in(std::string_view month) const { return stored::held_in(held_after_lock, month); }

// --- stored -------------------------------------------------------------------

namespace stored {

// Zero, empty text and empty containers are false. The content of a text is not interpreted, so
// "0" is true.
bool truthy(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return false;
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer: return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned: return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float: return value.get<double>() != 0.0;
    case Json::value_t::string: return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object: return !value.empty();
    default: return true;
  }
}

// Text is returned bare; any other value becomes its JSON form, so the number 12 gives "12".
// Callers that want none for null must test for it first.
std::string text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return dumps(value);
}

// Accepts more than JSON integers: true gives 1, 3.9 gives 3, -3.9 gives -3 and " +1_000 " gives
// 1000. What has no whole value in the signed 64-bit range throws.
std::int64_t whole(const Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      damaged("a count is out of range");
    return static_cast<std::int64_t>(value.get<std::uint64_t>());
  }
  if (value.is_number_float()) {
    const double number = std::trunc(value.get<double>());
    // The bound lies a little below 2^63, because converting a double outside the integer range is
    // undefined. Infinity and NaN are caught by isfinite.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) damaged("a count is out of range");
    return static_cast<std::int64_t>(number);
  }
  if (value.is_string()) {
    std::string_view body = value.get_ref<const std::string&>();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!body.empty() && space(body.front())) body.remove_prefix(1);
    while (!body.empty() && space(body.back())) body.remove_suffix(1);
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
      negative = body.front() == '-';
      body.remove_prefix(1);
    }
    // Tested after the sign is removed, so a lone "-" fails as empty and "-_5" fails for its
    // leading underscore.
    if (body.empty() || body.front() == '_' || body.back() == '_') damaged("a count is not a whole number");
    std::int64_t number = 0;
    char previous = '0';
    for (char c : body) {
      if (c == '_') {
        // Single underscores between digits are skipped; two in a row fail.
        if (previous == '_') damaged("a count is not a whole number");
      } else if (c >= '0' && c <= '9') {
        // Rearranged so that the test itself cannot overflow: if it passes, number * 10 plus the
        // digit fits. The sign is applied at the end, so the lowest 64-bit value, one larger in
        // magnitude than the maximum, is refused.
        if (number > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) damaged("a count is out of range");
        number = number * 10 + (c - '0');
      } else {
        damaged("a count is not a whole number");
      }
      previous = c;
    }
    return negative ? -number : number;
  }
  damaged("a count is not a whole number");
}

// Checks presence only, so a null member passes and is left to the converter. The reference points
// into `data`.
const Json& required(const Json& data, std::string_view name) {
  const auto it = data.find(std::string(name));
  if (it == data.end()) damaged("missing member " + std::string(name));
  return *it;
}

// Returns a copy, because an absent member has no object to refer to.
Json optional_member(const Json& data, std::string_view name) {
  const auto it = data.find(std::string(name));
  return it == data.end() ? Json(nullptr) : *it;
}

std::vector<Event> events(const Json& data) {
  std::vector<Event> out;
  if (const Json* list = array_member(data, "events"))
    for (const Json& element : *list) out.push_back(Event::from_json(element));
  return out;
}

std::optional<SetAside> set_aside(const Json& data) { return optional_nested<SetAside>(data, "set_aside"); }

// Each entry must be text, but it is not checked to be a month. An absent member gives an empty
// list, which matches what put_held_after_lock leaves out.
std::vector<std::string> held_after_lock(const Json& data) {
  std::vector<std::string> months;
  if (const Json* list = array_member(data, "held_after_lock")) {
    for (const Json& element : *list) {
      if (!element.is_string()) damaged("a held month is not text");
      months.push_back(element.get<std::string>());
    }
  }
  return months;
}

void put_held_after_lock(Json& out, const std::vector<std::string>& months) {
  // Written only when there is something to say, so records that were never held carry no such
  // member.
  if (!months.empty()) out["held_after_lock"] = months;
}

bool held_in(const std::vector<std::string>& months, std::string_view month) {
  return std::find(months.begin(), months.end(), month) != months.end();
}

}  // namespace stored

}  // namespace cw::readiness
