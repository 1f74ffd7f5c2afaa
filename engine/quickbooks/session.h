#pragma once
// The dry run of a posting plan against the company file open in QuickBooks
// Desktop (every problem at once, and a token binding the exact requests to the
// file), and the post of those requests one at a time under that token.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/quickbooks/held.h"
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
  // The TxnIDs the posting account's register held when the dry run read it.
  std::vector<std::string> register_ids = {};
  bool ok() const { return problems.empty() && plan.postable(); }
};

// A stop's status when another poster of the same statement took its first row
// into the file first: this post's first transaction is taken back out (and kept
// in `posted` only when that failed) and nothing more is sent.
inline constexpr std::string_view POSTED_ELSEWHERE = "posted_elsewhere";
// A stop's status when the register could not be read to tell whether another
// poster took the first row first: nothing after the first transaction is sent.
inline constexpr std::string_view CLAIM_UNCHECKED = "claim_unchecked";

struct PostResult {
  std::vector<Posted> posted;
  // (source, status): a status code, "no_response" or "exception:<type name>".
  std::optional<std::pair<std::string, std::string>> stopped_at = std::nullopt;
  // After a stop, the transactions the register read back holds for requests whose
  // reply was lost or did not give their TxnID (a warning, a failure after saving,
  // an answer without a response or not XML): saved all the same.
  std::vector<Posted> saved_reply_lost = {};
  bool operator==(const PostResult&) const = default;
};

struct DryRunOptions {
  std::optional<Statement> statement = std::nullopt;
  std::optional<std::string> posting_account = std::nullopt;
  bool allow_existing = false;
  // What earlier posts of the statement recorded: a row whose transaction the
  // register still holds is never posted again, unless it was voided.
  std::vector<Posted> earlier_posts = {};
};

// What a post tells its caller as it goes, so that a record of it is on disk
// before each request leaves and after each answer. `start` runs once the post's
// own checks passed, before the first request; what it throws leaves post()
// unsent. What `sending` throws stops the post before that request, as a stop
// of its own ("exception:<type name>").
struct PostProgress {
  std::function<void()> start = {};
  std::function<void(const std::string& source, const PostResult& so_far)> sending = {};
  std::function<void(const PostResult& so_far)> answered = {};
};

DryRun dry_run(Transport& transport, const Plan& plan, const std::string& expected_file,
               const DryRunOptions& options = {});
PostResult post(Transport& transport, const DryRun& report, const std::string& confirmation,
                const PostProgress& progress = {});
// After a stop, the transactions the register read over `transport` holds for the
// stopped request and those after it (PostResult::saved_reply_lost), replacing
// what was found before; nothing when the register cannot be read.
void read_back_saved(Transport& transport, const DryRun& report, PostResult& result);

// 16 lower-case hex digits over the file, the company name and the requests.
std::string token(const Plan& plan, const Company& company);
// Slashes, surrounding white space and case folded.
bool same_file(std::string_view a, std::string_view b);
std::vector<Problem> overlap_problems(const Statement& statement, const Overlap& overlap, bool allow_existing);
// One problem for the statement and one for each row when the register holds any row.
std::vector<Problem> held_problems(const Statement& statement, const std::vector<std::int64_t>& held);

}  // namespace cw::quickbooks
