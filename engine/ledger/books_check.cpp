/*
 * Gives the books check its fixed words and small shared helpers: enum values become the texts
 * used in reports, some are read back from them, and results are tallied or built for a check that
 * did not run. Each enum's integer value is a position in a table here, so tables and enums have
 * to change together. Nothing here holds mutable state, so the functions may be called in any
 * order.
 */
#include "engine/ledger/books_check.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/errors.h"

namespace cw::books_check {
namespace {

constexpr std::array<std::string_view, 2> kSideNames = {"statement", "ledger"};
constexpr std::array<std::string_view, 5> kBucketNames = {"matched", "unmatched", "ambiguous",
                                                          "possible_split_or_aggregate", "unsupported_pattern"};
constexpr std::array<std::string_view, 3> kStatusNames = {"nothing_to_review", "items_to_review", "not_run"};
constexpr std::array<std::string_view, 3> kBalanceStatusNames = {"agrees", "differs", "not_compared"};

// The position found is cast straight to the enum: "ambiguous" sits at 2 in kBucketNames and comes
// back as AMBIGUOUS. The match is exact, case included, and an unknown text gives nullopt rather
// than an error.
template <typename Enum, std::size_t N>
std::optional<Enum> from_table(const std::array<std::string_view, N>& table, std::string_view text) {
  for (std::size_t position = 0; position < N; ++position) {
    if (table[position] == text) return static_cast<Enum>(position);
  }
  return std::nullopt;
}

}  // namespace

// Reason 7 reads the eighth entry, foreign_currency. A new reason has to take the same place here
// as in the enum; an array given too few entries would still compile and end in empty texts.
const std::array<ReasonText, 10> SENTENCES = {{
    {"statement_not_reconciled", "The books check runs only on a statement that reconciled to its printed controls."},
    {"statement_period_not_read", "The statement's period was not read, so the ledger cannot be compared."},
    {"account_type_not_established",
     "Whether this is a bank or a card account was not established, so signs cannot be set."},
    {"ledger_read_incomplete",
     "The ledger's transactions for this account could not be read completely, so nothing is compared."},
    {"ledger_account_currency_differs",
     "The ledger account is in a different currency from the statement, so nothing is compared."},
    {"ledger_read_range_too_short", "The ledger was not read for the whole period and its margins."},
    {"card_register_sign_not_confirmed",
     "How QuickBooks Desktop signs a credit card register is not confirmed yet, so card statements are not compared "
     "there."},
    {"foreign_currency", "Held in another currency in the ledger: not compared by amount."},
    {"posted_beyond_window", "The same amount is on the other side, dated beyond the matching window: not matched."},
    {"row_date_not_read", "This row's date was not read, so it cannot be matched."},
}};

std::string_view side_name(Side side) { return kSideNames.at(static_cast<std::size_t>(side)); }

bool to_review(Bucket bucket) { return std::find(TO_REVIEW.begin(), TO_REVIEW.end(), bucket) != TO_REVIEW.end(); }
std::string_view bucket_name(Bucket bucket) { return kBucketNames.at(static_cast<std::size_t>(bucket)); }
std::optional<Bucket> bucket_from_name(std::string_view name) { return from_table<Bucket>(kBucketNames, name); }

std::string_view status_name(Status status) { return kStatusNames.at(static_cast<std::size_t>(status)); }
std::optional<Status> status_from_name(std::string_view name) { return from_table<Status>(kStatusNames, name); }

std::string_view reason_code(Reason reason) { return SENTENCES.at(static_cast<std::size_t>(reason)).code; }
std::optional<Reason> reason_from_code(std::string_view code) {
  for (std::size_t position = 0; position < SENTENCES.size(); ++position) {
    if (SENTENCES[position].code == code) return static_cast<Reason>(position);
  }
  return std::nullopt;
}
std::string_view sentence(Reason reason) { return SENTENCES.at(static_cast<std::size_t>(reason)).sentence; }

std::string_view balance_status_name(BalanceStatus status) {
  return kBalanceStatusNames.at(static_cast<std::size_t>(status));
}

// Not constexpr, so a constexpr Policy with settings out of range fails to compile, while one
// built at run time throws.
void Policy::refuse(const char* message) { throw InvalidValue(message); }

Json BooksCheck::counts() const {
  // Starts at zero for each side and bucket. The loops that write the result walk sides and
  // buckets, not items, so a bucket that nothing fell into still shows 0.
  std::array<std::array<std::int64_t, 5>, 2> tally{};
  for (const Item& item : items) {
    ++tally.at(static_cast<std::size_t>(item.side)).at(static_cast<std::size_t>(item.bucket));
  }
  Json result = Json::object();
  for (const Side side : {STATEMENT_SIDE, LEDGER_SIDE}) {
    Json by_bucket = Json::object();
    for (const Bucket bucket : BUCKETS) {
      by_bucket[std::string(bucket_name(bucket))] =
          tally[static_cast<std::size_t>(side)][static_cast<std::size_t>(bucket)];
    }
    result[std::string(side_name(side))] = std::move(by_bucket);
  }
  return result;
}

// Balances and items keep their empty defaults, so counts() on this result gives zeros throughout.
BooksCheck not_run(Reason reason, const Policy& policy) {
  return BooksCheck{.status = NOT_RUN, .reason = reason, .window_days = policy.window_days()};
}

std::string row_ref(const Row& row) { return "row:" + std::to_string(row.index); }

}  // namespace cw::books_check
