#pragma once
// The rows of a statement the books already hold, found by walking the statement
// from its printed opening to the account's balance in the books, never by
// pairing dates and amounts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/wire/view.h"

namespace cw::quickbooks {

enum class OverlapStatus {
  no_overlap,
  overlap_at_row,
  books_beyond_opening,
  not_assessable,
  books_do_not_meet_opening,
};
// "no_overlap", "overlap_through_row", "books_hold_transactions_in_period",
// "opening_balance_not_read", "books_balance_differs_from_opening".
std::string_view name(OverlapStatus status);

// One transaction of the account as the books hold it, signed as the account sees it.
struct BookTxn {
  std::string txn_id;
  Date when;
  Decimal amount;
  // As the books hold it; read only to find a statement's rows already posted.
  std::string memo = {};
  bool operator==(const BookTxn&) const = default;
};

struct Overlap {
  OverlapStatus status;
  std::optional<std::int64_t> through_row = std::nullopt;
  std::vector<std::string> in_period = {};
  // With books_beyond_opening: the printed opening met the books, so the
  // transactions in the period are other than the statement's own. False when no
  // point of the walk met them, which a person's leave to post over the books
  // never lifts.
  bool opening_meets_books = false;
  bool operator==(const Overlap&) const = default;
  bool refuses() const { return status != OverlapStatus::no_overlap; }
};

// Throws the signing refusal when rows must be signed on a statement whose kind was
// not established.
Overlap check_overlap(const Statement& statement, const Decimal& books_balance, const std::vector<BookTxn>& register_txns);

}  // namespace cw::quickbooks
