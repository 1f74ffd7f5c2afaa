#pragma once
// The vocabulary of writing one reconciled statement's printed rows into one bank or
// card account of an online ledger: the firm's import-managed marking, the owner's
// confirmation, the person's choices, what the ledger gate found, the plan, the 40
// problem codes with their sentences, row keys, and the rules the write shares. Each
// transaction to create is a publish `Planned` and each reason against a `Problem`.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/json.h"
#include "engine/ledger/date_time.h"
#include "engine/ledger/publish/records.h"
#include "engine/wire/view.h"

namespace cw::statement_write {

using publish::Planned;
using publish::Problem;

// Kinds of a planned transaction: negative in the holder's books, or positive.
inline constexpr std::string_view SPEND = "spend";
inline constexpr std::string_view RECEIVE = "receive";
inline constexpr std::array<std::string_view, 2> WRITE_KINDS = {SPEND, RECEIVE};
// The source of a problem about the whole statement.
inline constexpr std::string_view STATEMENT = "statement";
// The one role that may confirm a write.
inline constexpr std::string_view OWNER = "owner";
// The least distance from a marking's date to the first day of a period it covers.
inline constexpr std::chrono::days MARK_LEAD{2};

enum class Code : int {
  // The six conditions (the gate's codes).
  kNotImportManaged,
  kMarkedLate,
  kLedgerHoldsPeriod,
  kLedgerBalanceMoves,
  kLedgerBalanceUnread,
  kRowInLedger,
  kWrittenRowDiffers,
  kBooksCheckNotRun,
  kBooksCheckReview,
  kOverlapDisagrees,
  kNotConfirmed,
  kNotOwner,
  kOverride,
  kNotReconciled,
  kCurrencyNotRead,
  kCurrencyDiffers,
  // The statement and the account.
  kMonthLocked,
  kNoRows,
  kPeriodNotRead,
  kKindNotEstablished,
  kAccountNotFound,
  kAccountKind,
  kUnsettled,
  kUnsettledElsewhere,
  // Rows, the tax code and the contact.
  kRowUndated,
  kRowUncoded,
  kRowTaxCoded,
  kRowZero,
  kRowSubCent,
  kRowAccount,
  kRowHeadNotInChart,
  kRowAccountAmbiguous,
  kNoTaxCode,
  kTaxCodeMissing,
  kTaxCodeTaxable,
  kTaxCodeTaxableIn,
  kNoContact,
  kNewContact,
  kContactAmbiguous,
  kContactStale,
};

struct CodeEntry {
  Code code;
  std::string_view text;
  std::string_view sentence;
};

// Every code with its sentence, in the order above.
extern const std::array<CodeEntry, 40> SENTENCES;
// The refusals of the six conditions, in order.
extern const std::array<Code, 16> GATE;

std::string_view code_text(Code code);
// The statement write's sentence of a code's text; empty for any other text.
std::string_view sentence(std::string_view reason);

// The firm's record that a ledger account is import-managed (no bank feed).
struct Marking {
  std::string account_id;
  std::string marked_by;
  // Recorded in UTC.
  DateTime marked_at;
  bool operator==(const Marking&) const = default;
};

// The person who confirms a write (the caller fills the role from its own session).
struct Confirmation {
  std::string user_id;
  std::string role;
};

struct WriteOptions {
  std::optional<std::string> no_tax_code = std::nullopt;
  std::optional<std::string> contact = std::nullopt;
  bool override = false;
};

// What the ledger gate found, shown beside the problems.
struct Gate {
  std::optional<Marking> marking;
  // The allowed opening entry's id as read.
  std::optional<std::string> opening_entry;
  // The overlap walk's status; none when the walk did not run.
  std::optional<std::string> overlap;
  // The books check's report; none where the gate was not run.
  std::optional<Json> books_check;
  std::optional<Decimal> walk_from;
  std::optional<Decimal> ledger_before;
  std::optional<Decimal> ledger_end;
};

struct WritePlan {
  std::vector<Planned> items;
  std::vector<Problem> problems;
  Gate gate;
  // The rows this write already created, ascending.
  std::vector<std::int64_t> written;
  std::vector<std::string> new_contacts;
  std::string token;

  bool writable() const { return problems.empty() && !items.empty(); }
};

// Row index to the bare ledger id of the transaction this write created for it.
using Written = std::map<std::int64_t, std::string>;

// "stmt|<run>|<statement>|<row index>".
std::string item_key(std::string_view run_id, std::string_view statement_ref, std::int64_t row_index);
// "stmt|<run>|<statement>|": every key of that statement's write begins with it.
std::string write_prefix(std::string_view run_id, std::string_view statement_ref);
// The text after the id's last ":", the whole id without one.
std::string ledger_key(std::string_view txn_id);
// The marking's calendar date as held (UTC) plus MARK_LEAD falls on or before the
// period's first day.
bool marking_covers(const Marking& marking, const Date& period_start);

}  // namespace cw::statement_write
