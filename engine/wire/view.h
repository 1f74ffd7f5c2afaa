#pragma once
// The export view: a typed, read-only picture of one run, read only from the
// run-result wire object so that an export made from a stored result later is
// the same file as one made when the run finished. It decides nothing: values
// arrive decided and are held exactly as the wire gives them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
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

// A statement's rows, shared by every copy of the statement: an export takes the
// statements it writes as lists of their own (the whole scope, those read, the clean
// and the marked), and a long statement is mostly rows. A copy that changes its rows
// (`edit`) takes rows of its own first.
class StatementRows {
 public:
  StatementRows() = default;
  StatementRows(std::vector<Row> rows) : rows_(std::make_shared<std::vector<Row>>(std::move(rows))) {}
  StatementRows(std::initializer_list<Row> rows) : StatementRows(std::vector<Row>(rows)) {}

  const std::vector<Row>& all() const { return rows_ != nullptr ? *rows_ : none(); }
  operator const std::vector<Row>&() const { return all(); }
  std::vector<Row>::const_iterator begin() const { return all().begin(); }
  std::vector<Row>::const_iterator end() const { return all().end(); }
  std::size_t size() const { return all().size(); }
  bool empty() const { return all().empty(); }
  const Row& operator[](std::size_t index) const { return all()[index]; }
  const Row& front() const { return all().front(); }
  const Row& back() const { return all().back(); }
  const Row& at(std::size_t index) const { return all().at(index); }
  bool operator==(const StatementRows& other) const { return all() == other.all(); }
  // The rows of this statement alone, to change: copied first when shared.
  std::vector<Row>& edit();

 private:
  static const std::vector<Row>& none();
  std::shared_ptr<std::vector<Row>> rows_;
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
  StatementRows rows;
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
  // The statement its own chain entry follows, when the entry names one: where a
  // period gap opens.
  std::optional<std::string> predecessor_ref = std::nullopt;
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
