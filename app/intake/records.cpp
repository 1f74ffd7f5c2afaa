/*
 * Turns intake records into JSON and back, and makes the names, ids, times and file names they
 * hold. Reading is strict: Members gives out each member once, and whatever is left at the end
 * makes the record unreadable. A field added to item_json must therefore be taken in from_json
 * too, or new records cannot be read back. Enums become text by their position in a table, so
 * table and enum must keep the same order. Times are UTC texts in whole seconds.
 */
#include "app/intake/records.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw::intake {
namespace {

// These tables are indexed by the enum's value: State value 2 is "quarantined", and
// state_from_name gives 2 back for it. Inserting a name in the middle without the same change in
// the enum would shift the names after it. The texts are also what stored records contain.
constexpr std::array<std::string_view, 4> kChannels = {"upload", "email", "link", "capture"};
constexpr std::array<std::string_view, 6> kStates = {"received", "processing",     "quarantined",
                                                     "refused",  "not_identified", "dispatched"};
constexpr std::array<std::string_view, 2> kSources = {"engine", "person"};
constexpr std::array<std::string_view, 2> kTargets = {"runs", "documents"};
// Counted in code points, not bytes: 255 letters of two bytes each take 510 bytes in UTF-8.
constexpr std::size_t kMaxNameCodePoints = 255;

// The value must be below N, the length of the table.
template <typename Enum, std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, Enum value) {
  return names[static_cast<std::size_t>(value)];
}

// Never returns, so the readers below can use a pointer or value straight after their check.
[[noreturn]] void unreadable(std::string_view why) { throw InvalidValue("not an intake record: " + std::string(why)); }

// Reads one JSON object's members into named fields; every member must be taken.
class Members {
 public:
  // Holds pointers into the object, not copies, so the data must outlive this reader and stay
  // unchanged meanwhile.
  Members(const Json& data, std::string_view what) {
    if (!data.is_object()) unreadable(what);
    for (auto it = data.begin(); it != data.end(); ++it) left_.emplace(it.key(), &it.value());
  }

  // A null pointer means the member is absent; a member that is JSON null comes back as a pointer
  // to that null. Taking removes it from the map, so finish sees only what nobody asked for, and a
  // second take of the same key finds nothing.
  const Json* take(const std::string& key, bool required) {
    const auto found = left_.find(key);
    if (found == left_.end()) {
      if (required) unreadable(key);
      return nullptr;
    }
    const Json* value = found->second;
    left_.erase(found);
    return value;
  }
  void text(const std::string& key, std::string& out) {
    // Needs no null test: a required member that is absent throws inside take.
    const Json* value = take(key, true);
    if (!value->is_string()) unreadable(key);
    out = value->get<std::string>();
  }
  // "Required" asks that the member be there, not that it have a value: a kind of null passes, a
  // record without "kind" does not.
  void optional_text(const std::string& key, std::optional<std::string>& out, bool required = false) {
    const Json* value = take(key, required);
    if (value == nullptr || value->is_null()) {
      out = std::nullopt;
      return;
    }
    if (!value->is_string()) unreadable(key);
    out = value->get<std::string>();
  }
  void integer(const std::string& key, std::int64_t& out, bool required) {
    const Json* value = take(key, required);
    // An absent member leaves the field's default. A null is refused, and so is 1.0, which is no
    // integer in JSON terms here.
    if (value == nullptr) return;
    if (!value->is_number_integer()) unreadable(key);
    out = value->get<std::int64_t>();
  }
  // Only known members: anything left over is a key that is no field.
  void finish() const {
    // The map is sorted, so with several unknown keys the error names the first in byte order.
    if (!left_.empty()) unreadable(left_.begin()->first);
  }

 private:
  std::map<std::string, const Json*> left_;
};

// Needs n, route, kind, source and at; the rest may be absent. An unknown key in one attempt makes
// the whole item unreadable.
Attempt attempt_from_json(const Json& data) {
  Members members(data, "attempt");
  Attempt attempt;
  members.integer("n", attempt.n, true);
  members.text("route", attempt.route);
  members.optional_text("kind", attempt.kind, true);
  members.text("source", attempt.source);
  members.text("at", attempt.at);
  members.optional_text("by", attempt.by);
  members.optional_text("target", attempt.target);
  members.optional_text("run_id", attempt.run_id);
  members.optional_text("file_id", attempt.file_id);
  members.optional_text("refusal", attempt.refusal);
  members.finish();
  return attempt;
}

// None is written as null and not left out, so the members that must be present on reading, such
// as "kind", are there.
Json optional_json(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

Json attempt_json(const Attempt& attempt) {
  Json out = Json::object();
  out["n"] = attempt.n;
  out["route"] = attempt.route;
  out["kind"] = optional_json(attempt.kind);
  out["source"] = attempt.source;
  out["at"] = attempt.at;
  out["by"] = optional_json(attempt.by);
  out["target"] = optional_json(attempt.target);
  out["run_id"] = optional_json(attempt.run_id);
  out["file_id"] = optional_json(attempt.file_id);
  out["refusal"] = optional_json(attempt.refusal);
  return out;
}

// Compiled on the first call and then shared; the two patterns below work the same way.
const Regex& item_id_pattern() {
  static const Regex pattern{std::string(ITEM_ID)};
  return pattern;
}

const Regex& currency_pattern() {
  static const Regex pattern{std::string(CURRENCY)};
  return pattern;
}

// Checks the shape only: month 13 still matches, and parse_time refuses it later.
const Regex& time_pattern() {
  static const Regex pattern{"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z"};
  return pattern;
}

}  // namespace

std::string_view channel_name(Channel channel) { return name_in(kChannels, channel); }
std::string_view state_name(State state) { return name_in(kStates, state); }
// The reverse of state_name: the position found is the enum's value. An unknown name gives none
// and does not throw.
std::optional<State> state_from_name(std::string_view name) {
  const auto found = std::find(kStates.begin(), kStates.end(), name);
  if (found == kStates.end()) return std::nullopt;
  return static_cast<State>(found - kStates.begin());
}
// Position again: STATUSES, and SENTENCES and QUARANTINE below, must keep the order of their
// enums.
std::string_view status_name(Status status) { return STATUSES[static_cast<std::size_t>(status)]; }
std::string_view source_name(Source source) { return name_in(kSources, source); }
std::string_view target_name(Target target) { return name_in(kTargets, target); }
std::string_view refusal_name(Refusal refusal) { return SENTENCES[static_cast<std::size_t>(refusal)].code; }
std::string_view hold_name(Hold hold) { return QUARANTINE[static_cast<std::size_t>(hold)].code; }

// Compares texts, because an item stores its refusal as a code; an unknown code is not retryable.
bool is_retryable(std::string_view refusal) {
  return std::any_of(RETRYABLE.begin(), RETRYABLE.end(), [&](Refusal r) { return refusal_name(r) == refusal; });
}

// The first entry with the code wins. The result is a view of the table's own text, so it is good
// only as long as that text.
std::optional<std::string_view> sentence_of(std::span<const Sentence> table, std::string_view code) {
  for (const Sentence& entry : table) {
    if (entry.code == code) return entry.sentence;
  }
  return std::nullopt;
}

// The whole text must match, so an id with anything before or after it is no id.
bool is_item_id(std::string_view text) { return item_id_pattern().fullmatch(text).has_value(); }
bool is_currency(std::string_view text) { return currency_pattern().fullmatch(text).has_value(); }

// Builds the item member by member and throws InvalidValue at the first one that does not fit, so
// no half-read item gets out. Members taken as not required may be absent, and the field then
// keeps its default or is none.
IntakeItem IntakeItem::from_json(const Json& data) {
  Members members(data, "item");
  IntakeItem item;
  members.text("item_id", item.item_id);
  members.text("arrival_id", item.arrival_id);
  members.text("tenant", item.tenant);
  members.text("owner", item.owner);
  members.optional_text("client_id", item.client_id, true);
  members.text("channel", item.channel);
  members.text("received_at", item.received_at);
  members.text("name", item.name);
  members.optional_text("kind", item.kind, true);
  members.integer("size", item.size, false);
  members.optional_text("stored_name", item.stored_name);
  // Absent means no pages, but null is refused, as it is no list. Attempts and duplicates follow
  // the same rule.
  if (const Json* pages = members.take("pages", false)) {
    if (!pages->is_array()) unreadable("pages");
    for (const Json& page : *pages) {
      if (!page.is_string()) unreadable("pages");
      item.pages.push_back(page.get<std::string>());
    }
  }
  if (const Json* state = members.take("state", false)) {
    if (!state->is_string()) unreadable("state");
    item.state = state->get<std::string>();
  }
  members.optional_text("refusal", item.refusal);
  members.optional_text("quarantine", item.quarantine);
  members.optional_text("sender", item.sender);
  members.optional_text("confirmation_code", item.confirmation_code);
  members.optional_text("content_key", item.content_key);
  // Null is accepted here, unlike for the lists, because item_json writes null for an item without
  // a decision.
  if (const Json* decision = members.take("decision", false); decision != nullptr && !decision->is_null()) {
    if (!decision->is_object()) unreadable("decision");
    item.decision = *decision;
  }
  if (const Json* attempts = members.take("attempts", false)) {
    if (!attempts->is_array()) unreadable("attempts");
    for (const Json& attempt : *attempts) item.attempts.push_back(attempt_from_json(attempt));
  }
  if (const Json* duplicates = members.take("duplicates", false)) {
    if (!duplicates->is_array()) unreadable("duplicates");
    // Each entry must be an object; its content is kept as it stands.
    for (const Json& entry : *duplicates) {
      if (!entry.is_object()) unreadable("duplicates");
      item.duplicates.push_back(entry);
    }
  }
  members.optional_text("released_at", item.released_at);
  members.optional_text("released_by", item.released_by);
  members.optional_text("claimed_at", item.claimed_at);
  members.optional_text("currency_assertion", item.currency_assertion);
  members.optional_text("route_mode", item.route_mode);
  // Must stay last: a member taken after this point would still count as left over and be refused.
  members.finish();
  return item;
}

// Gives a copy, so changing it does not change the item's own list.
std::optional<Attempt> IntakeItem::latest() const {
  if (attempts.empty()) return std::nullopt;
  return attempts.back();
}

// The keys must be the ones from_json takes, and both must change together. Every field is
// written, empty ones as null or an empty list.
Json item_json(const IntakeItem& item) {
  Json out = Json::object();
  out["item_id"] = item.item_id;
  out["arrival_id"] = item.arrival_id;
  out["tenant"] = item.tenant;
  out["owner"] = item.owner;
  out["client_id"] = optional_json(item.client_id);
  out["channel"] = item.channel;
  out["received_at"] = item.received_at;
  out["name"] = item.name;
  out["kind"] = optional_json(item.kind);
  out["size"] = item.size;
  out["stored_name"] = optional_json(item.stored_name);
  out["pages"] = Json::array();
  for (const std::string& page : item.pages) out["pages"].push_back(page);
  out["state"] = item.state;
  out["refusal"] = optional_json(item.refusal);
  out["quarantine"] = optional_json(item.quarantine);
  out["sender"] = optional_json(item.sender);
  out["confirmation_code"] = optional_json(item.confirmation_code);
  out["content_key"] = optional_json(item.content_key);
  out["decision"] = item.decision ? *item.decision : Json(nullptr);
  out["attempts"] = attempts_json(item);
  out["duplicates"] = Json::array();
  for (const Json& entry : item.duplicates) out["duplicates"].push_back(entry);
  out["released_at"] = optional_json(item.released_at);
  out["released_by"] = optional_json(item.released_by);
  out["claimed_at"] = optional_json(item.claimed_at);
  out["currency_assertion"] = optional_json(item.currency_assertion);
  out["route_mode"] = optional_json(item.route_mode);
  return out;
}

Json attempts_json(const IntakeItem& item) {
  Json out = Json::array();
  for (const Attempt& attempt : item.attempts) out.push_back(attempt_json(attempt));
  return out;
}

std::string item_text(const IntakeItem& item) {
  return dumps(item_json(item), JsonStyle{.indent = 1, .ensure_ascii = true});
}

std::string format_time(std::chrono::system_clock::time_point when) {
  // Floor and not truncation, so times before 1970 also round down: half a second before the epoch
  // is 23:59:59, not 00:00:00.
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
  std::tm parts{};
  // The _r form fills the caller's own struct, so threads can format times at once.
  gmtime_r(&seconds, &parts);
  char text[32];
  // A year of four digits gives 20 characters and the ending zero, which fit the 32. The length
  // returned does not count that zero.
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return std::string(text, length);
}

std::string utc_now() { return format_time(std::chrono::system_clock::now()); }

// The pattern checks the shape, the fields are read from fixed positions, and writing the time
// back checks the ranges.
std::chrono::sys_seconds parse_time(std::string_view text) {
  if (!time_pattern().fullmatch(text)) throw InvalidValue("not a time text");
  std::tm parts{};
  const auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    // The pattern has already made sure these are digits: "15" goes 0, 1, 15.
    for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  // tm counts years from 1900 and months from 0: 2024-03-15 becomes 124, 2, 15.
  parts.tm_year = number(0, 4) - 1900;
  parts.tm_mon = number(5, 2) - 1;
  parts.tm_mday = number(8, 2);
  parts.tm_hour = number(11, 2);
  parts.tm_min = number(14, 2);
  parts.tm_sec = number(17, 2);
  // Reads the parts as UTC, where mktime would use the machine's zone. Values out of range are
  // carried on: 2023-02-30 becomes 2023-03-02, and second 60 becomes the next minute, so the text
  // written back differs.
  const auto when = std::chrono::sys_seconds(std::chrono::seconds(timegm(&parts)));
  // timegm carries 30 February into March: only a text that names itself is a time.
  if (format_time(when) != text) throw InvalidValue("not a time text");
  return when;
}

// The prefix tells an item's id from an arrival's. Nothing is compared with earlier ids, so the
// random part alone keeps them apart.
std::string new_item_id() { return "it_" + random_hex(10); }
std::string new_arrival_id() { return "ar_" + random_hex(10); }

// Reduces a sent name or path to its last part: "C:\scans\may.pdf" becomes "C:/scans/may.pdf",
// loses the drive, and ends as "may.pdf". Works on code points, so no cut falls inside a
// character.
std::string clean_name(const std::optional<std::string>& raw) {
  // Decoding replaces every bad byte sequence by U+FFFD.
  std::u32string path = to_code_points(raw.value_or(""));
  // Comes first, so the steps below have one separator to look for.
  std::replace(path.begin(), path.end(), U'\\', U'/');
  if (path.size() >= 2 && path[0] == U'/' && path[1] == U'/') {
    // A network prefix: the server and the share after the two slashes.
    const std::size_t server_end = path.find(U'/', 2);
    // In "//server/share/a.pdf" the server ends at 8 and the share at 14, which leaves "/a.pdf".
    // "//server/share" has nothing after the share, so the path becomes empty and the name "file".
    const std::size_t share_end = server_end == std::u32string::npos ? server_end : path.find(U'/', server_end + 1);
    path = share_end == std::u32string::npos ? std::u32string() : path.substr(share_end);
  } else if (path.size() >= 2 && path[1] == U':' && path[0] != U'/') {
    path.erase(0, 2);  // a drive
  }
  std::u32string last;
  std::size_t start = 0;
  // The last part has no slash after it: min turns npos into the size, and start then passes the
  // size and ends the loop. Empty parts and "." do not replace an earlier one, so "a/./" gives
  // "a".
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find(U'/', start), path.size());
    std::u32string component = path.substr(start, slash - start);
    if (!component.empty() && component != U".") last = std::move(component);
    start = slash + 1;
  }
  const std::string stripped(strip(from_code_points(last)));
  std::u32string kept;
  for (const char32_t c : to_code_points(stripped)) {
    // Drops control characters inside the name too: a tab in "may\t.pdf" goes and leaves
    // "may.pdf".
    if (c > 0x1F && c != 0x7F) kept.push_back(c);
  }
  // Cut at the end: a name of 300 code points keeps its first 255.
  if (kept.size() > kMaxNameCodePoints) kept.resize(kMaxNameCodePoints);
  // Reached with nothing left for no name, "/" or a bare drive, so the result is never empty.
  return kept.empty() ? std::string("file") : from_code_points(kept);
}

}  // namespace cw::intake
