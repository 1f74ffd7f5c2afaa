#pragma once
// What the run list says of a finished run, taken from its result: the statements
// counted by disposition, the inputs refused and the accounts they belong to. It is
// small and kept beside the result, so a list of many long runs reads no result.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace cw {

// One identified statement's account as its identity prints it: the institution's
// key, the product with its own letters and the masked account label; a part the
// identity lacks is empty.
struct SummaryAccount {
  std::string institution;
  std::string product;
  std::string account;
  bool operator==(const SummaryAccount&) const = default;
};

struct ResultSummary {
  std::int64_t statement_count = 0;
  std::int64_t pass = 0;
  std::int64_t failed = 0;
  std::int64_t unsupported = 0;
  std::int64_t unidentified = 0;
  // Inputs whose "accepted" is false; true, null or none is not a refusal.
  std::int64_t refused = 0;
  // Each statement's account with an identity that is not empty, once, in the order
  // of the first statement that gives it; parts all empty included, since masking
  // gives every identity an account.
  std::vector<SummaryAccount> accounts = {};
  bool operator==(const ResultSummary&) const = default;
};

// The summary counted a statement and an input at a time, each given by the members
// its wire object holds: from a result read back, or from the values a run's result is
// written from as it is written, which then needs no reading.
class SummaryCount {
 public:
  // A statement by its wire "disposition" and "identity" (null for none).
  void statement(const Json& disposition, const Json& identity);
  // An input by its wire "accepted".
  void input(const Json& accepted);
  const ResultSummary& summary() const { return summary_; }

 private:
  ResultSummary summary_;
};

// The summary of a run-result wire object; members it lacks count as none.
ResultSummary summarise_result(const Json& result);
// The summary's stored form, and back; a stored form that is not one throws InvalidValue.
Json result_summary_json(const ResultSummary& summary);
ResultSummary result_summary_from_json(const Json& stored);

}  // namespace cw
