#pragma once
// What would be posted into QuickBooks Desktop for one statement, and every reason
// a row or the statement is not: one single-line transaction per postable row, each
// request built and checked against the schema order while planning.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/quickbooks/qbxml.h"
#include "engine/wire/view.h"

namespace cw::quickbooks {

// A row's confirmed coding: the export writers' RowCode.
using Coding = RowCode;
using Codes = std::map<std::int64_t, Coding>;

enum class PlanReason {
  uncoded,
  not_pass,
  chain_not_pass,
  no_kind,
  no_date,
  no_account,
  tax_coded,
  no_gross_code,
};
// In the order of the plan's table of sentences.
inline constexpr PlanReason PLAN_REASONS[] = {PlanReason::uncoded,   PlanReason::not_pass,   PlanReason::chain_not_pass,
                                              PlanReason::no_kind,   PlanReason::no_date,    PlanReason::no_account,
                                              PlanReason::tax_coded, PlanReason::no_gross_code};
std::string_view code(PlanReason reason);
std::string_view sentence(PlanReason reason);
// The plan's sentence for a problem's reason (the part before its first colon).
std::optional<std::string_view> plan_sentence(std::string_view reason);
// The plan's table first, then the session's.
std::optional<std::string_view> problem_sentence(std::string_view reason);

inline constexpr std::string_view QBXML_PREFIX = "qbxml:";

struct Problem {
  // A statement's ref, "<ref>#<row index>", a transaction's source, "company" or "posting_account".
  std::string source;
  // A reason code, "qbxml:<message>" or "overlaps_books:<status>".
  std::string reason;
  bool operator==(const Problem&) const = default;
};

struct Plan {
  std::vector<Txn> txns;
  std::vector<Journal> journals;
  std::vector<Problem> problems;
  bool override = false;
  // Of every transaction, then entry, whose request built and passed the order check.
  std::vector<std::string> requests = {};
  std::optional<std::string> gross_tax_code = std::nullopt;
  bool operator==(const Plan&) const = default;

  bool postable() const;
  // Verb -> count in first-occurrence order; "JournalEntryAdd" last when there are journals.
  std::vector<std::pair<std::string, int>> counts() const;
  // Money in less money out over the transactions, from 0.00.
  Decimal movement() const;
};

// The memo a row is posted with: its description, marked NOT RECONCILED on a
// statement that is not clean.
std::string posting_memo(const Statement& statement, const Row& row);

Plan plan_statement(const Statement& statement, const Codes& codes, const std::optional<std::string>& posting_account,
                    bool override = false, const std::optional<std::string>& gross_tax_code = std::nullopt);
// The requests and the qbXML problems of transactions, in their order.
std::pair<std::vector<std::string>, std::vector<Problem>> txn_requests(const std::vector<Txn>& txns);
// The same plan under the company file's own account names, its requests rebuilt.
Plan with_names(const Plan& plan, const std::map<std::string, std::string>& names);
Plan plan_journals(const std::vector<Journal>& entries);

}  // namespace cw::quickbooks
