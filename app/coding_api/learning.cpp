/*
 * Turns the confirmed codes of one statement into history entries for a client. The fitting
 * function filters stored rows against the client's chart and tax codes, and learn matches rows to
 * the statement by index, adds description, direction and date, and records them under the
 * statement's scope. It does not filter by chart or tax code itself, so callers wanting that must
 * pass rows through fitting first.
 */
#include "app/coding_api/learning.h"

#include <algorithm>
#include <unordered_map>

#include "engine/categorise/json_text.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool has_tax_code(const clients::ClientProfile& profile, const std::string& code) {
  return std::any_of(profile.settings.tax_codes.begin(), profile.settings.tax_codes.end(),
                     [&](const auto& held) { return held.first == code; });
}

std::optional<std::string> text_member(const Json& row, const char* key) {
  const auto found = row.find(key);
  if (found == row.end() || found->is_null()) return std::nullopt;
  return cat::as_text(*found);
}

}  // namespace

// The same word means opposite things on the two kinds: a debit is money out on a bank statement
// but money in on a card statement. Any direction other than DEBIT is taken as the opposite.
std::optional<cat::Direction> direction_of(const Statement& statement, const Row& row) {
  if (statement.document_kind == BANK_STATEMENT)
    return row.direction == DEBIT ? cat::Direction::kOut : cat::Direction::kIn;
  if (statement.document_kind == CARD_STATEMENT)
    return row.direction == DEBIT ? cat::Direction::kIn : cat::Direction::kOut;
  return std::nullopt;
}

Json fitting(const Json& rows, const clients::ClientProfile& profile, const std::optional<cat::Chart>& chart) {
  Json kept = Json::object();
  for (const auto& [key, row] : rows.items()) {
    std::string head = text_member(row, "account").value_or("");
    // Without a chart there is nothing to check the head against, so it passes as stored, even
    // when empty.
    if (chart) {
      const std::optional<cat::ChartAccount> account = chart->account(head);
      if (!account) continue;
      head = account->head();
    }
    const std::optional<std::string> tax_code = text_member(row, "tax_code");
    // A missing, null or empty tax code is no obstacle; only a non-empty one the client lacks
    // drops the whole row.
    if (tax_code && !tax_code->empty() && !has_tax_code(profile, *tax_code)) continue;
    Json copy = row;
    copy["account"] = head;
    kept[key] = std::move(copy);
  }
  return kept;
}

std::string run_scope(const std::string& run_id) { return "run|" + run_id; }

void learn(CodingApi& api, const Principal& who, const std::string& client_id, const std::string& run_id,
           const Statement& statement, const Json& rows) {
  std::unordered_map<std::string, const Row*> by_index;
  // Should two rows share an index, emplace keeps the first. The pointers stay valid because the
  // statement is not changed during the call.
  for (const Row& row : statement.rows) by_index.emplace(std::to_string(row.index), &row);
  const std::string scope = run_scope(run_id) + "|" + statement.ref;
  std::vector<std::pair<std::string, cat::Confirmation>> entries;
  for (const auto& [key, stored] : rows.items()) {
    if (!all_digits(key)) continue;
    // Strips leading zeros to match std::to_string: "007" becomes "7". For "000" nothing but zeros
    // is found, and the min keeps the last character, giving "0".
    const std::string number = key.substr(std::min(key.find_first_not_of('0'), key.size() - 1));
    const auto found = by_index.find(number);
    if (found == by_index.end()) continue;
    const Row& row = *found->second;
    // The entry uses the key as stored, not the stripped number: row "7" of statement "s1" in run
    // "r1" is entered as "run|r1|s1|7".
    entries.emplace_back(scope + "|" + key,
                         cat::Confirmation{.description = row.description,
                                           .account = text_member(stored, "account").value_or(""),
                                           .tax_code = text_member(stored, "tax_code"),
                                           .direction = direction_of(statement, row),
                                           .when = row.date});
  }
  // Called even when no entry was built, so that a statement whose codes were all removed is still
  // passed on for replacement.
  api.clients.record(who.tenant(), client_id, scope, entries);
}

}  // namespace cw::coding_api
