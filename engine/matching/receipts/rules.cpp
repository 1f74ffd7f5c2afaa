#include "engine/matching/receipts/rules.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/unicode.h"

namespace cw::matching {
namespace {

// The row's date lies from days_before days before the receipt's date to days_after
// days after it. Counted as the row's offset from the receipt, so that no policy
// value can push a date out of the calendar's range.
bool in_window(const BankRow& row, const Receipt& receipt, const Policy& policy) {
  if (!row.date || !receipt.date) return false;
  const std::int64_t offset = days_between(*receipt.date, *row.date);
  return -offset <= policy.days_before && offset <= policy.days_after;
}

// The trailing characters both tails keep, compared without case; every character
// counts, mask characters and spaces too.
bool tails_agree(const BankRow& row, const Receipt& receipt) {
  if (!row.card_tail || row.card_tail->empty() || !receipt.card_tail || receipt.card_tail->empty()) return true;
  const std::u32string row_tail = to_code_points(*row.card_tail);
  const std::u32string receipt_tail = to_code_points(*receipt.card_tail);
  const std::size_t shared = std::min(row_tail.size(), receipt_tail.size());
  const auto last = [shared](const std::u32string& tail) {
    return to_upper(from_code_points(std::u32string_view(tail).substr(tail.size() - shared)));
  };
  return last(row_tail) == last(receipt_tail);
}

}  // namespace

bool fits(const BankRow& row, const Receipt& receipt, const Policy& policy) {
  return row.direction && *row.direction == receipt.direction && in_window(row, receipt, policy) &&
         tails_agree(row, receipt);
}

bool is_candidate(const BankRow& row, const Receipt& receipt, const Policy& policy) {
  return receipt.amount && *receipt.amount == row.amount && fits(row, receipt, policy);
}

bool holds(const Match& match, const BankRow& row, const std::vector<Receipt>& receipts, const Policy& policy) {
  if (receipts.size() == 1) return is_candidate(row, receipts.front(), policy);
  Decimal total;
  for (const Receipt& receipt : receipts) {
    if (!receipt.amount || !fits(row, receipt, policy)) return false;
    total += *receipt.amount;
  }
  return total == row.amount;
}

}  // namespace cw::matching
