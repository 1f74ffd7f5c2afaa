/*
 * Compares the books' balance with a running balance that starts at the statement's opening and
 * takes in its rows in order, stopping at the first equal point. Register transactions dated
 * inside the period are gathered beforehand and turn a plain no_overlap, or a walk that meets
 * nothing, into books_beyond_opening. With opening 100.00, rows -30.00 and +50.00 and books at
 * 120.00, the walk goes 70.00, 120.00 and reports the second row.
 */
#include "engine/quickbooks/overlap.h"

#include "engine/export/flat/signing.h"

namespace cw::quickbooks {

std::string_view name(OverlapStatus status) {
  switch (status) {
    case OverlapStatus::no_overlap: return "no_overlap";
    case OverlapStatus::overlap_at_row: return "overlap_through_row";
    case OverlapStatus::books_beyond_opening: return "books_hold_transactions_in_period";
    case OverlapStatus::not_assessable: return "opening_balance_not_read";
    case OverlapStatus::books_do_not_meet_opening: return "books_balance_differs_from_opening";
  }
  return "";
}

Overlap check_overlap(const Statement& statement, const Decimal& books_balance, const std::vector<BookTxn>& register_txns) {
  if (!statement.opening) return Overlap{.status = OverlapStatus::not_assessable};
  const bool card = statement.document_kind == CARD_STATEMENT;
  // A card's printed opening is money owed, so its sign is turned: 200.00 owed starts the walk at
  // -200.00.
  Decimal running = card ? -*statement.opening : *statement.opening;
  std::vector<std::string> in_period;
  // Both end dates count as inside. Without both of them in_period stays empty, so
  // books_beyond_opening cannot be reported.
  if (statement.period_start && statement.period_end) {
    for (const BookTxn& txn : register_txns) {
      if (*statement.period_start <= txn.when && txn.when <= *statement.period_end) in_period.push_back(txn.txn_id);
    }
  }
  const auto beyond_or = [&](OverlapStatus otherwise, bool opening_meets) {
    if (in_period.empty()) return Overlap{.status = otherwise};
    return Overlap{
        .status = OverlapStatus::books_beyond_opening, .in_period = in_period, .opening_meets_books = opening_meets};
  };
  if (running == books_balance) return beyond_or(OverlapStatus::no_overlap, true);
  for (const Row& row : statement.rows) {
    running += signed_amount(statement, row);
    if (running == books_balance) {
      return Overlap{.status = OverlapStatus::overlap_at_row, .through_row = row.index, .in_period = in_period};
    }
  }
  return beyond_or(OverlapStatus::books_do_not_meet_opening, false);
}

}  // namespace cw::quickbooks
