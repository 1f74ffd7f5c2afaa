/*
 * Builds the year-end table of statement chains as CSV. Counted statements whose month is among
 * the requested ones are grouped by account id, the groups are put in label order, and each
 * becomes a block: an opening row, the rows of each requested month, a closing row. The printed
 * ends are looked up by the id used for grouping, so two accounts with equal labels keep separate
 * blocks.
 */
#include <algorithm>

#include "engine/readiness/packs/csv_form.h"
#include "engine/readiness/packs/packs.h"
#include "engine/core/unicode.h"

namespace cw::readiness {

namespace {

constexpr std::string_view kNotAvailable = "not available";

CellValue printed(const Text& figure) {
  if (!figure || figure->empty()) return std::string(kNotAvailable);
  return *figure;
}

std::string chain_cell(const StatementRecord& record) {
  // The strip removes the joining space when the status or the reason is absent, and leaves an
  // empty text when both are.
  return std::string(strip(record.chain_status.value_or("") + " " + record.chain_reason.value_or("")));
}

}  // namespace

std::string year_chain_csv(const std::vector<StatementRecord>& records, const std::vector<std::string>& months,
                           const std::map<std::string, Opening>& ends) {
  // Accounts by their id, each keeping its records in input order.
  std::vector<std::pair<std::string, std::vector<StatementRecord>>> accounts;
  for (const StatementRecord& record : counted(records)) {
    const Text month = record.month();
    if (!month || std::find(months.begin(), months.end(), *month) == months.end()) continue;
    const std::string id = record.account_id();
    auto it = std::find_if(accounts.begin(), accounts.end(), [&](const auto& account) { return account.first == id; });
    // A group is created only when a record is about to join it, so the front() calls below never
    // meet an empty list.
    if (it == accounts.end()) it = accounts.insert(accounts.end(), {id, {}});
    it->second.push_back(record);
  }
  // Equal labels fall back to the id, which is unique per group, so the order of blocks is fixed
  // for them too.
  std::stable_sort(accounts.begin(), accounts.end(), [](const auto& a, const auto& b) {
    const std::string a_label = a.second.front().account.label();
    const std::string b_label = b.second.front().account.label();
    if (a_label != b_label) return a_label < b_label;
    return a.first < b.first;
  });
  std::vector<CellRow> rows;
  for (auto& [id, list] : accounts) {
    std::stable_sort(list.begin(), list.end(), [](const StatementRecord& a, const StatementRecord& b) {
      return a.period_start.value_or("") < b.period_start.value_or("");
    });
    const std::string label = list.front().account.label();
    const auto found = ends.find(id);
    const Opening opening = found == ends.end() ? Opening{} : found->second;
    rows.push_back({label, std::string("printed opening of the first statement"), nullptr, nullptr, nullptr, nullptr,
                    printed(opening.opening)});
    for (const std::string& month : months) {
      bool any = false;
      for (const StatementRecord& record : list) {
        if (record.month() != month) continue;
        any = true;
        rows.push_back({label, month, pack_day(record.period_start), pack_day(record.period_end), record.disposition,
                        chain_cell(record), nullptr});
      }
      // A requested month without a statement still gets a row, which keeps the hole visible; a
      // month with two statements gets two rows.
      if (!any) rows.push_back({label, month, nullptr, nullptr, std::string("no statement"), nullptr, nullptr});
    }
    rows.push_back({label, std::string("printed closing of the last statement"), nullptr, nullptr, nullptr, nullptr,
                    printed(opening.closing)});
  }
  return pack_csv({"account", "month", "period from", "period to", "statement", "chain", "printed balance"}, rows);
}

}  // namespace cw::readiness
