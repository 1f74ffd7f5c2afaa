/*
 * Reads and writes stored expected accounts, decides whether one is still expected in a month, and
 * builds suggestions from the chart and the harvested statements. A chart head reaches a statement
 * account in two steps: the bank mapping ties the head to a key id, and the harvested accounts tie
 * that key id to an account key.
 */
#include "engine/readiness/readiness/expected.h"

#include <algorithm>
#include <map>

#include "engine/readiness/records/harvest.h"

namespace cw::readiness {

namespace {

Json text_json(const Text& value) { return value ? Json(*value) : Json(nullptr); }

const Json& required_key(const Json& data, const char* name) {
  const auto it = data.find(name);
  if (it == data.end()) throw MissingKey(std::string("an expected account lacks \"") + name + "\"");
  return *it;
}

Text text_or_null(const Json& data, const char* name) {
  const auto it = data.find(name);
  // An absent key and a null one read alike; only a value of another type is refused.
  if (it == data.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw MissingKey(std::string("an expected account's \"") + name + "\" is neither text nor null");
  return it->get<std::string>();
}

}  // namespace

bool ExpectedAccount::expected_in(std::string_view month) const {
  if (!closed_from) return true;
  // Zero-padded ISO days sort as text in calendar order. An account closed from 2024-03-15 is
  // still expected in March, since that is after 2024-03-01; one closed from 2024-03-01 is not.
  return *closed_from > std::string(month) + "-01";
}

Json ExpectedAccount::to_json() const {
  Json out = Json::object();
  out["id"] = id;
  out["label"] = label;
  out["chart_head"] = text_json(chart_head);
  out["account_key"] = text_json(account_key);
  out["closed_from"] = text_json(closed_from);
  return out;
}

ExpectedAccount ExpectedAccount::from_json(const Json& data) {
  if (!data.is_object()) throw MissingKey("an expected account is not an object");
  return ExpectedAccount{
      .id = stored::text(required_key(data, "id")),
      .label = stored::text(required_key(data, "label")),
      .chart_head = text_or_null(data, "chart_head"),
      .account_key = text_or_null(data, "account_key"),
      .closed_from = text_or_null(data, "closed_from"),
  };
}

std::vector<Candidate> candidates(const ChartBanks& chart_banks, const BankMapping& bank_mapping,
                                  const std::vector<StatementRecord>& records) {
  const auto seen = accounts_seen(records);
  // A key id shared by several accounts resolves to the last of them in harvest order.
  std::map<std::string, std::string> key_of_id;
  for (const auto& [key, account] : seen)
    if (account.key_id && !account.key_id->empty()) key_of_id[*account.key_id] = key;
  std::map<std::string, std::string> key_of_head;
  for (const auto& [key_id, head] : bank_mapping) {
    const auto resolved = key_of_id.find(key_id);
    // A key id that no harvested account carries is skipped, so its head stays a chart-only
    // candidate. When several entries for one head resolve, the last one wins.
    if (resolved != key_of_id.end()) key_of_head[head] = resolved->second;
  }
  std::vector<Candidate> out;
  std::vector<std::string> used;
  for (const auto& [head, name] : chart_banks) {
    const auto linked = key_of_head.find(head);
    if (linked == key_of_head.end()) {
      out.push_back(Candidate{name, head, std::nullopt, CandidateSource::kChart});
    } else {
      out.push_back(Candidate{name, head, linked->second, CandidateSource::kChartAndStatements});
      used.push_back(linked->second);
    }
  }
  for (const auto& [key, account] : seen) {
    // Only heads present in the chart fill `used`, so an account mapped to a head outside the
    // chart is still suggested here.
    if (std::find(used.begin(), used.end(), key) != used.end()) continue;
    out.push_back(Candidate{account.label(), std::nullopt, key, CandidateSource::kStatements});
  }
  return out;
}

std::vector<Account> unlinked_accounts(const std::vector<StatementRecord>& records) {
  std::vector<Account> out;
  for (const StatementRecord& record : records)
    if (!record.account.key()) out.push_back(record.account);
  return out;
}

}  // namespace cw::readiness
