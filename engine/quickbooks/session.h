#pragma once
// The dry run of a posting plan against the company file open in QuickBooks
// Desktop (every problem at once, and a token binding the exact requests to the
// file), and the post of those requests one at a time under that token.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/quickbooks/overlap.h"
#include "engine/quickbooks/plan.h"
#include "engine/quickbooks/transport.h"
#include "engine/wire/view.h"

namespace cw::quickbooks {

// The post refused before sending anything; the message is a short phrase or a code.
class PostRefused : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "PostRefused"; }
};

struct DryRun {
  Company company;
  Plan plan;
  std::vector<Problem> problems;
  std::optional<Overlap> overlap;
  std::string token;
  std::vector<std::pair<std::string, int>> counts = {};
  bool ok() const { return problems.empty() && plan.postable(); }
};

struct Posted {
  std::string source;
  std::string txn_id;
  bool operator==(const Posted&) const = default;
};

struct PostResult {
  std::vector<Posted> posted;
  // (source, status): a status code, "no_response" or "exception:<type name>".
  std::optional<std::pair<std::string, std::string>> stopped_at = std::nullopt;
  bool operator==(const PostResult&) const = default;
};

struct DryRunOptions {
  std::optional<Statement> statement = std::nullopt;
  std::optional<std::string> posting_account = std::nullopt;
  bool allow_existing = false;
};

DryRun dry_run(Transport& transport, const Plan& plan, const std::string& expected_file,
               const DryRunOptions& options = {});
PostResult post(Transport& transport, const DryRun& report, const std::string& confirmation);

// 16 lower-case hex digits over the file, the company name and the requests.
std::string token(const Plan& plan, const Company& company);
// Slashes, surrounding white space and case folded.
bool same_file(std::string_view a, std::string_view b);
std::vector<Problem> overlap_problems(const Statement& statement, const Overlap& overlap, bool allow_existing);

}  // namespace cw::quickbooks
