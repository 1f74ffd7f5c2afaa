#pragma once
// The ledger a statement builder prints from: an opening balance and dated entries,
// each on its side, with the page breaks the statement prints; the running balance
// after every entry and the totals and counts per side, so that every printed control
// is computed from the entries, never typed in. A credit raises the balance (a deposit;
// on a card, a charge raising what is owed) and a debit lowers it.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"

namespace cw::fixture {

enum class Side { kDebit, kCredit };

struct LedgerEntry {
  Date date;
  std::string description;
  // The magnitude; the side decides the direction.
  Decimal amount;
  Side side;
  // Start a new page before this entry.
  bool page_break_before = false;
};

struct Ledger {
  Decimal opening;
  std::vector<LedgerEntry> entries;
};

struct LedgerTotals {
  Decimal debits;
  Decimal credits;
  int debit_count = 0;
  int credit_count = 0;
  Decimal closing;
};

LedgerTotals ledger_totals(const Ledger& ledger);
// The balance after each entry, in entry order.
std::vector<Decimal> running_balances(const Ledger& ledger);
// The entries' indexes page by page, split at each page break (the first page may be empty).
std::vector<std::vector<std::size_t>> ledger_pages(const Ledger& ledger);

}  // namespace cw::fixture
