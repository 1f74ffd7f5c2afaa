/*
 * Derives totals, running balances and page splits from a ledger, each in one pass over its
 * entries in order. The closing total equals the last running balance, since both start at the
 * opening and apply the same signs.
 */
#include "tests/support/fixture_ledger.h"

namespace cw::fixture {

LedgerTotals ledger_totals(const Ledger& ledger) {
  LedgerTotals totals{.debits = Decimal::from_text("0.00"), .credits = Decimal::from_text("0.00"),
                      .closing = ledger.opening};
  for (const LedgerEntry& entry : ledger.entries) {
    if (entry.side == Side::kCredit) {
      totals.credits += entry.amount;
      ++totals.credit_count;
    } else {
      totals.debits += entry.amount;
      ++totals.debit_count;
    }
  }
  totals.closing = ledger.opening + totals.credits - totals.debits;
  return totals;
}

std::vector<Decimal> running_balances(const Ledger& ledger) {
  std::vector<Decimal> balances;
  Decimal balance = ledger.opening;
  for (const LedgerEntry& entry : ledger.entries) {
    balance += entry.side == Side::kCredit ? entry.amount : -entry.amount;
    balances.push_back(balance);
  }
  return balances;
}

std::vector<std::vector<std::size_t>> ledger_pages(const Ledger& ledger) {
  // Starts with one page, so an empty ledger still yields a page and back() is valid. A break
  // before the first entry leaves that page empty.
  std::vector<std::vector<std::size_t>> pages(1);
  for (std::size_t index = 0; index < ledger.entries.size(); ++index) {
    if (ledger.entries[index].page_break_before) pages.emplace_back();
    pages.back().push_back(index);
  }
  return pages;
}

}  // namespace cw::fixture
