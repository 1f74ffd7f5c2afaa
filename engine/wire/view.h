#pragma once
// The export view: a typed, read-only picture of one run, read only from the
// run-result wire object so that an export made from a stored result later is
// the same file as one made when the run finished. It decides nothing: values
// arrive decided and are held exactly as the wire gives them.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/model/vocabulary.h"

namespace cw {

// The view keeps the wire's text; these are the names it compares against.
inline constexpr std::string_view DEBIT = DIRECTION_DEBIT;
inline constexpr std::string_view CREDIT = DIRECTION_CREDIT;
inline constexpr std::string_view BANK_STATEMENT = to_name(DocKind::kBankStatement);
inline constexpr std::string_view CARD_STATEMENT = to_name(DocKind::kCardStatement);
// Chain statuses that never mark a statement; every other status marks.
inline constexpr std::array<std::string_view, 2> CHAIN_CLEAN = {PASS, NOT_ASSESSED};

bool is_chain_clean(std::string_view status);

// One figure compared by a check; every value is the wire's text, unparsed.
struct Comparison {
  std::string control_id;
  std::string unit;
  std::string printed;
  std::string basis;
  std::string compared;
  std::optional<std::string> difference;
  bool operator==(const Comparison&) const = default;
};

struct Check {
  std::string check_id;
  std::string status;
  std::optional<std::string> reason;
  std::optional<std::string> control_id;
  std::optional<Decimal> printed;
  std::optional<Decimal> computed;
  std::optional<Decimal> delta;
  // key=value items joined by ";".
  std::optional<std::string> detail;
  bool integrity;
  std::vector<Comparison> comparisons;
  bool operator==(const Check&) const = default;
};

// A chain result that marks a statement, and the other statement it compared with.
struct ChainFinding {
  std::string status;
  std::optional<std::string> reason;
  std::optional<std::string> other_ref;
  bool operator==(const ChainFinding&) const = default;
};

struct Row {
  std::int64_t index;
  std::int64_t page;
  std::optional<Date> date;
  std::string date_text;
  std::string description;
  Decimal amount;
  std::string direction;
  std::optional<Decimal> balance;
  // Ids of the failed checks whose detail names this row.
  std::vector<std::string> flags;
  bool operator==(const Row&) const = default;
};

struct StatementFinding {
  std::string check_id;
  std::string reason;
  std::optional<std::string> detail;
  bool operator==(const StatementFinding&) const = default;
};

// Rows read on one side and what they add up to; never a printed control.
struct RowTotal {
  std::int64_t count;
  Decimal amount;
  bool operator==(const RowTotal&) const = default;
};

struct Statement {
  std::string ref;
  std::string input_ref;
  std::optional<std::string> source_name;
  std::string disposition;
  std::optional<std::string> support_status;
  std::optional<std::string> document_kind;
  std::optional<std::string> institution;
  std::optional<std::string> detected_institution;
  std::optional<std::string> product;
  std::optional<std::string> account_masked;
  std::optional<std::string> account_key_id;
  std::optional<std::string> currency;
  std::optional<std::string> currency_note;
  std::optional<std::string> currency_source;
  std::optional<Date> period_start;
  std::optional<Date> period_end;
  std::int64_t page_count;
  std::optional<std::string> acquisition_mode;
  std::vector<Row> rows;
  std::int64_t unreadable_count;
  std::optional<Decimal> opening;
  std::optional<Decimal> closing;
  std::vector<Check> checks;
  std::vector<StatementFinding> findings;
  std::optional<std::string> chain_status;
  std::optional<std::string> chain_reason;
  // Keyed by direction.
  std::map<std::string, RowTotal> row_totals;
  std::vector<ChainFinding> chain_findings = {};
  bool operator==(const Statement&) const = default;
};

struct RefusedInput {
  std::string ref;
  std::optional<std::string> source_name;
  std::optional<std::string> reason;
  bool operator==(const RefusedInput&) const = default;
};

struct Run {
  std::string parser_version;
  std::vector<Statement> statements;
  std::vector<RefusedInput> refused;
  bool inventory_complete;
  bool operator==(const Run&) const = default;
};

// Clean for an ordinary export and for posting: disposition PASS and no chain
// finding marks it. The chain's own status plays no part.
bool reconciled(const Statement& statement);
// "PASS; chain FAIL period_gap".
std::string result_text(const Statement& statement);
// Anything but UNSUPPORTED was read, even without rows.
bool was_read(const Statement& statement);
// The first check with exactly that id, or null.
const Check* find_check(const Statement& statement, std::string_view check_id);
// Every check whose status is neither PASS nor NOT_APPLICABLE, in order.
std::vector<Check> failed_checks(const Statement& statement);
const Statement* find_statement(const Run& run, std::string_view ref);

}  // namespace cw
