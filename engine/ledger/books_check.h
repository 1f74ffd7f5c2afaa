#pragma once
// The books check: one reconciled statement compared with the ledger account it was
// posted to. Both balances, and every statement row and ledger transaction in
// exactly one bucket through a deterministic maximum one-to-one matching. It never
// edits either side and never changes what the statement's own PASS means.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/json.h"
#include "engine/wire/view.h"
#include "engine/export/xero/cheque_number.h"

namespace cw::books_check {

// The cheque number a row prints; one rule for the export, the check and the reader.
using ::cw::cheque_number;

enum class Side : int { kStatement = 0, kLedger = 1 };
inline constexpr Side STATEMENT_SIDE = Side::kStatement;
inline constexpr Side LEDGER_SIDE = Side::kLedger;
// "statement", "ledger".
std::string_view side_name(Side side);

enum class Bucket : int { kMatched = 0, kUnmatched = 1, kAmbiguous = 2, kSplit = 3, kUnsupported = 4 };
inline constexpr Bucket MATCHED = Bucket::kMatched;
inline constexpr Bucket UNMATCHED = Bucket::kUnmatched;
inline constexpr Bucket AMBIGUOUS = Bucket::kAmbiguous;
inline constexpr Bucket SPLIT = Bucket::kSplit;
inline constexpr Bucket UNSUPPORTED = Bucket::kUnsupported;
// Every count and listing by bucket follows this order.
inline constexpr std::array<Bucket, 5> BUCKETS = {MATCHED, UNMATCHED, AMBIGUOUS, SPLIT, UNSUPPORTED};
// What a person must review: every bucket but matched.
inline constexpr std::array<Bucket, 4> TO_REVIEW = {UNMATCHED, AMBIGUOUS, SPLIT, UNSUPPORTED};
bool to_review(Bucket bucket);
// "matched", "unmatched", "ambiguous", "possible_split_or_aggregate", "unsupported_pattern".
std::string_view bucket_name(Bucket bucket);
std::optional<Bucket> bucket_from_name(std::string_view name);

enum class Status : int { kNothingToReview = 0, kItemsToReview = 1, kNotRun = 2 };
inline constexpr Status NOTHING_TO_REVIEW = Status::kNothingToReview;
inline constexpr Status ITEMS_TO_REVIEW = Status::kItemsToReview;
inline constexpr Status NOT_RUN = Status::kNotRun;
std::string_view status_name(Status status);
std::optional<Status> status_from_name(std::string_view name);

// The seven reasons a check does not run, then the three unsupported patterns.
enum class Reason : int {
  kStatementNotReconciled = 0,
  kPeriodNotRead = 1,
  kKindNotEstablished = 2,
  kLedgerIncomplete = 3,
  kCurrencyDiffers = 4,
  kReadRangeShort = 5,
  kCardSignUnconfirmed = 6,
  kForeignCurrency = 7,
  kPostedBeyondWindow = 8,
  kRowUndated = 9,
};
inline constexpr Reason STATEMENT_NOT_RECONCILED = Reason::kStatementNotReconciled;
inline constexpr Reason PERIOD_NOT_READ = Reason::kPeriodNotRead;
inline constexpr Reason KIND_NOT_ESTABLISHED = Reason::kKindNotEstablished;
inline constexpr Reason LEDGER_INCOMPLETE = Reason::kLedgerIncomplete;
inline constexpr Reason CURRENCY_DIFFERS = Reason::kCurrencyDiffers;
inline constexpr Reason READ_RANGE_SHORT = Reason::kReadRangeShort;
inline constexpr Reason CARD_SIGN_UNCONFIRMED = Reason::kCardSignUnconfirmed;
inline constexpr Reason FOREIGN_CURRENCY = Reason::kForeignCurrency;
inline constexpr Reason POSTED_BEYOND_WINDOW = Reason::kPostedBeyondWindow;
inline constexpr Reason ROW_UNDATED = Reason::kRowUndated;

struct ReasonText {
  std::string_view code;
  std::string_view sentence;
};
// Each reason code with its one fixed sentence, in the order of Reason.
extern const std::array<ReasonText, 10> SENTENCES;
// "statement_not_reconciled", ...
std::string_view reason_code(Reason reason);
std::optional<Reason> reason_from_code(std::string_view code);
std::string_view sentence(Reason reason);

enum class BalanceStatus : int { kAgrees = 0, kDiffers = 1, kNotCompared = 2 };
inline constexpr BalanceStatus AGREES = BalanceStatus::kAgrees;
inline constexpr BalanceStatus DIFFERS = BalanceStatus::kDiffers;
inline constexpr BalanceStatus NOT_COMPARED = BalanceStatus::kNotCompared;
// "agrees", "differs", "not_compared".
std::string_view balance_status_name(BalanceStatus status);

// The settings of one check, validated when made: throws InvalidValue outside
// 0 <= window_days <= 31, window_days <= delay_days <= 62 (checked first), or
// 2 <= split_max_parts <= 6, 2 <= split_max_candidates <= 20.
class Policy {
 public:
  constexpr Policy(int window_days = 3, int delay_days = 10, int split_max_parts = 4, int split_max_candidates = 12)
      : window_days_(window_days),
        delay_days_(delay_days),
        split_max_parts_(split_max_parts),
        split_max_candidates_(split_max_candidates) {
    validate();
  }

  // Days apart a row and a transaction may pair.
  constexpr int window_days() const { return window_days_; }
  // The ledger's read margin around the period, and the reach of "posted beyond the window".
  constexpr int delay_days() const { return delay_days_; }
  // The most parts adding up to one item.
  constexpr int split_max_parts() const { return split_max_parts_; }
  // The largest pool of parts searched.
  constexpr int split_max_candidates() const { return split_max_candidates_; }
  bool operator==(const Policy&) const = default;

 private:
  constexpr void validate() const {
    if (window_days_ < 0 || window_days_ > 31 || delay_days_ < window_days_ || delay_days_ > 62) {
      refuse("window_days 0-31 and delay_days between window_days and 62");
    }
    if (split_max_parts_ < 2 || split_max_parts_ > 6 || split_max_candidates_ < 2 || split_max_candidates_ > 20) {
      refuse("split_max_parts 2-6, split_max_candidates 2-20");
    }
  }
  [[noreturn]] static void refuse(const char* message);

  int window_days_;
  int delay_days_;
  int split_max_parts_;
  int split_max_candidates_;
};
inline constexpr Policy DEFAULT_POLICY{};

// One transaction of the ledger account, as the ledger returned it, in the holder's
// sign (money in positive).
struct LedgerTxn {
  std::string txn_id;
  Date when;
  Decimal amount;
  // The ledger's word for its kind ("register"); carried, never compared.
  std::string kind = {};
  std::optional<std::string> cheque_number = std::nullopt;
  // The ledger id of the account on the other side, where the ledger names one.
  std::optional<std::string> counter_account = std::nullopt;
  // Held in another currency: never compared by amount.
  bool foreign = false;
  bool operator==(const LedgerTxn&) const = default;
};

// What was read from the ledger for one account and one statement.
struct LedgerAccount {
  std::string account_id;
  // Absent or empty: the ledger did not say, and currencies are not compared.
  std::optional<std::string> currency;
  // At the end of the period's last day, in the holder's sign.
  std::optional<Decimal> balance_at_end;
  // At the end of the day before the period's first day.
  std::optional<Decimal> balance_before_start;
  std::vector<LedgerTxn> txns;
  // Transactions were read for these dates, both included.
  Date read_from;
  Date read_to;
  bool complete = true;
  bool operator==(const LedgerAccount&) const = default;
};

// Another account of the same client checked alongside: its ledger id and statement.
struct Paired {
  std::string ledger_account_id;
  Statement statement;
  bool operator==(const Paired&) const = default;
};

// One statement row or ledger transaction, placed in exactly one bucket.
struct Item {
  Side side;
  // "row:<index>" or the transaction's id as made unique within the check.
  std::string ref;
  std::optional<Date> when;
  // In the holder's sign.
  Decimal amount;
  Bucket bucket;
  // Which unsupported pattern; none in every other bucket.
  std::optional<Reason> reason = std::nullopt;
  std::vector<std::string> partners = {};
  std::vector<std::string> evidence = {};
  // The ledger transaction's kind; empty for a row.
  std::string kind = {};
  bool operator==(const Item&) const = default;
};

// One balance comparison: "closing" or "opening".
struct Balance {
  std::string name;
  std::optional<Decimal> printed;
  std::optional<Decimal> ledger;
  BalanceStatus status;
  // Ledger minus printed; 0.00 when they agree, none when not compared.
  std::optional<Decimal> difference = std::nullopt;
  bool operator==(const Balance&) const = default;
};

// The result of one check.
struct BooksCheck {
  Status status;
  // Set exactly when the check did not run.
  std::optional<Reason> reason;
  int window_days;
  // Closing first, then opening; empty when the check did not run.
  std::vector<Balance> balances = {};
  // Statement items first, in printed order, then ledger items by date and id.
  std::vector<Item> items = {};
  // Ledger transactions outside the period that paired with nothing.
  std::int64_t outside_period = 0;

  // {"statement": {bucket: n, ...}, "ledger": {...}}, every bucket of BUCKETS on
  // both sides, zeros included.
  Json counts() const;
  bool nothing_to_review() const { return status == NOTHING_TO_REVIEW; }
  bool operator==(const BooksCheck&) const = default;
};

// The result of a check that did not run for `reason`.
BooksCheck not_run(Reason reason, const Policy& policy = DEFAULT_POLICY);

// "row:<index>".
std::string row_ref(const Row& row);

// Compares the statement with the ledger account. Every refusal is a not-run
// result; nothing is thrown on well-formed input.
BooksCheck check_books(const Statement& statement, const LedgerAccount& ledger, const std::vector<Paired>& paired = {},
                       const Policy& policy = DEFAULT_POLICY);

// The stored and shown form of one check: nine keys, five per balance, ten per item,
// money as plain text at its own scale.
Json report(const BooksCheck& result, std::string_view statement_ref);

}  // namespace cw::books_check
