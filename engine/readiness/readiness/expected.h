#pragma once
// The accounts a person expects a statement from every month, and the suggestions the
// list is chosen from. Nothing becomes expected until a person confirms it.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/model/vocabulary.h"
#include "engine/readiness/records/records.h"

namespace cw::readiness {

// A stored entry that lacks a key it needs, or is no object at all.
class MissingKey : public NotFound {
 public:
  using NotFound::NotFound;
  std::string_view type_name() const override { return "MissingKey"; }
};

struct ExpectedAccount {
  std::string id;
  std::string label;
  Text chart_head = std::nullopt;
  Text account_key = std::nullopt;
  // The ISO day from which the account is closed; none while it is open.
  Text closed_from = std::nullopt;

  // Whether a statement is expected in `month` (YYYY-MM); compared as text, never parsed.
  bool expected_in(std::string_view month) const;
  // The five keys in field order, none written as null.
  Json to_json() const;
  // Throws MissingKey when "id" or "label" is absent, when `data` is no object, and when
  // a head, key or closing day is neither text nor null: nothing could compare it.
  static ExpectedAccount from_json(const Json& data);
  bool operator==(const ExpectedAccount&) const = default;
};

enum class CandidateSource : int { kChartAndStatements = 0, kChart = 1, kStatements = 2 };

struct Candidate {
  std::string label;
  Text chart_head;
  Text account_key;
  CandidateSource source;

  bool operator==(const Candidate&) const = default;
};

// (head, name) of each bank or card account of the chart, in the chart's order.
using ChartBanks = std::vector<std::pair<std::string, std::string>>;
// (account key id, chart head), in the client's order.
using BankMapping = std::vector<std::pair<std::string, std::string>>;

// Chart candidates first, in chart order, then the statement accounts no chart account
// is linked to, the most recently harvested first.
std::vector<Candidate> candidates(const ChartBanks& chart_banks, const BankMapping& bank_mapping,
                                  const std::vector<StatementRecord>& records);

// The account of each record the engine could not key, one per record.
std::vector<Account> unlinked_accounts(const std::vector<StatementRecord>& records);

}  // namespace cw::readiness

namespace cw {
template <>
struct NameTable<readiness::CandidateSource> {
  static constexpr std::array<std::pair<readiness::CandidateSource, std::string_view>, 3> entries = {{
      {readiness::CandidateSource::kChartAndStatements, "chart and statements"},
      {readiness::CandidateSource::kChart, "chart"},
      {readiness::CandidateSource::kStatements, "statements"},
  }};
};
}  // namespace cw
