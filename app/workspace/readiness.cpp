// The readiness of any set of a client's months, each counted against the expected
// list it was locked with, or the current one.
#include <algorithm>

#include "app/workspace/workspace.h"

namespace cw::workspace {

MonthReadiness Workspace::readiness_of(std::string_view tenant, std::string_view client_id,
                                       const std::vector<std::string>& months) const {
  const std::string client(client_id);
  const std::vector<readiness::StatementRecord> statement_records = statements(tenant, client_id);
  const std::vector<readiness::DocumentRecord> document_records = document_list(tenant, client_id);
  const std::optional<std::vector<readiness::ExpectedAccount>> current = expected(tenant, client_id);
  // A state that does not read names no frozen list; its views say the lock was not checked.
  const bool readable = lock_readable(tenant, client_id);
  MonthReadiness result;
  for (const std::string& month : months) {
    std::optional<std::vector<readiness::ExpectedAccount>> list = current;
    const Json entry = readable ? month_state(tenant, client_id, month) : Json::object();
    // A locked month keeps the list it was locked with, so later edits never change it.
    if (readable && entry.at("locked").get<bool>() && entry.at("expected_frozen").get<bool>())
      list = expected_list(entry.at("expected_at_lock"));
    readiness::Readiness counted =
        readiness::month_readiness(client, month, statement_records, document_records, list);
    const auto found = std::find_if(result.begin(), result.end(), [&](const auto& each) { return each.first == month; });
    if (found == result.end()) {
      result.emplace_back(month, std::move(counted));
    } else {
      found->second = std::move(counted);
    }
  }
  if (receipts_counts) {
    const auto counts = receipts_counts(std::string(tenant), client);
    for (auto& [month, readiness] : result) {
      const auto found = counts.find(month);
      if (found != counts.end()) readiness.receipts_unmatched = found->second;
    }
  }
  return result;
}

readiness::Readiness Workspace::readiness(std::string_view tenant, std::string_view client_id,
                                          const std::string& month) const {
  return readiness_of(tenant, client_id, {month}).front().second;
}

}  // namespace cw::workspace
