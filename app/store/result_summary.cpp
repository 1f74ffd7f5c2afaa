/*
 * Counts a run's result into the small summary the run list shows, and turns that summary into its
 * stored JSON and back. SummaryCount takes one statement or input at a time, and summarise_result
 * feeds it from a whole result, so both routes count by the same rules. Reading a result is
 * lenient: a member that is missing or of the wrong type adds nothing to its count. Reading a
 * stored summary is strict and throws InvalidValue instead, so a damaged one is not taken for a
 * run with zero counts.
 */
#include "app/store/result_summary.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/errors.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace {

// Gives null for a non-object as well as for a missing key, so callers can chain lookups without
// testing types first. The pointer leads into `object` and lasts no longer than it does.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

const Json& list_of(const Json& result, std::string_view key) {
  // Static, because the function returns a reference and the fallback must outlive the call.
  static const Json empty = Json::array();
  const Json* list = member(result, key);
  return list != nullptr && list->is_array() ? *list : empty;
}

// The "value" inside an identity part, as text; empty when there is none.
std::string part_value(const Json& identity, std::string_view key) {
  const Json* part = member(identity, key);
  if (part == nullptr) return {};
  const Json* value = member(*part, "value");
  if (value == nullptr || value->is_null()) return {};
  // A value that is not text is kept as its JSON text: the number 12 becomes "12".
  return value->is_string() ? value->get<std::string>() : value->dump();
}

// Null and {} give no account, but an identity with any member gives one, even when all three
// parts come out empty.
std::optional<SummaryAccount> account_of(const Json& identity) {
  if (!identity.is_object() || identity.empty()) return std::nullopt;
  const Json* account = member(identity, "account_label_masked");
  return SummaryAccount{.institution = part_value(identity, "institution_family"),
                        .product = part_value(identity, "product_type"),
                        .account = account != nullptr && account->is_string() ? account->get<std::string>() : ""};
}

// Each count with the key it is kept under.
constexpr std::array<std::pair<std::string_view, std::int64_t ResultSummary::*>, 6> COUNTS = {{
    {"statement_count", &ResultSummary::statement_count},
    {"pass", &ResultSummary::pass},
    {"failed", &ResultSummary::failed},
    {"unsupported", &ResultSummary::unsupported},
    {"unidentified", &ResultSummary::unidentified},
    {"refused", &ResultSummary::refused},
}};

// Unlike part_value, this refuses a missing or non-text part; an empty string passes, since
// account_of can produce one.
std::string stored_text(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || !value->is_string()) throw InvalidValue("a kept run summary without its account parts");
  return value->get<std::string>();
}

}  // namespace

void SummaryCount::statement(const Json& disposition, const Json& identity) {
  ++summary_.statement_count;
  // A view of the JSON's own string, not a copy; a disposition that is not text reads as "" and
  // adds to statement_count alone.
  const std::string_view said = disposition.is_string() ? disposition.get_ref<const std::string&>() : "";
  // Compared exactly, case included: "pass" is none of them.
  if (said == DISPOSITION_PASS) ++summary_.pass;
  if (said == DISPOSITION_FAILED) ++summary_.failed;
  if (said == DISPOSITION_UNSUPPORTED) ++summary_.unsupported;
  if (said == DISPOSITION_UNIDENTIFIED) ++summary_.unidentified;
  std::optional<SummaryAccount> account = account_of(identity);
  // Two accounts are the same only when all three parts match, so one label under two products is
  // listed twice. Statements of accounts A, B, A leave the list A, B.
  if (account && std::find(summary_.accounts.begin(), summary_.accounts.end(), *account) == summary_.accounts.end())
    summary_.accounts.push_back(std::move(*account));
}

void SummaryCount::input(const Json& accepted) {
  if (accepted.is_boolean() && !accepted.get<bool>()) ++summary_.refused;
}

ResultSummary summarise_result(const Json& result) {
  // Stands in for an absent member, so a statement without a disposition or identity is still
  // counted: {"statements": [{}]} gives statement_count 1, no other count and no account.
  static const Json none = nullptr;
  const auto or_none = [](const Json* value) -> const Json& { return value != nullptr ? *value : none; };
  SummaryCount count;
  for (const Json& statement : list_of(result, "statements"))
    count.statement(or_none(member(statement, "disposition")), or_none(member(statement, "identity")));
  for (const Json& input : list_of(result, "inputs")) count.input(or_none(member(input, "accepted")));
  return count.summary();
}

Json result_summary_json(const ResultSummary& summary) {
  Json stored = Json::object();
  for (const auto& [key, count] : COUNTS) add_member(stored, key, summary.*count);
  Json accounts = Json::array();
  for (const SummaryAccount& account : summary.accounts)
    accounts.push_back(
        Json{{"institution", account.institution}, {"product", account.product}, {"account", account.account}});
  add_member(stored, "accounts", std::move(accounts));
  return stored;
}

ResultSummary result_summary_from_json(const Json& stored) {
  if (!stored.is_object()) throw InvalidValue("a kept run summary that is not an object");
  ResultSummary summary;
  // The same table drives writing and reading, so a key added to COUNTS is also required here, and
  // summaries stored before it was added are refused.
  for (const auto& [key, count] : COUNTS) {
    const Json* kept = member(stored, key);
    // The number must be stored as an integer: 3 passes, while 3.0, "3" and -1 throw.
    if (kept == nullptr || !kept->is_number_integer() || kept->get<std::int64_t>() < 0)
      throw InvalidValue("a kept run summary without its counts");
    summary.*count = kept->get<std::int64_t>();
  }
  const Json* accounts = member(stored, "accounts");
  if (accounts == nullptr || !accounts->is_array()) throw InvalidValue("a kept run summary without its accounts");
  // An entry that is not an object fails in stored_text, as its parts cannot be found.
  for (const Json& account : *accounts)
    summary.accounts.push_back(SummaryAccount{.institution = stored_text(account, "institution"),
                                              .product = stored_text(account, "product"),
                                              .account = stored_text(account, "account")});
  return summary;
}

}  // namespace cw
