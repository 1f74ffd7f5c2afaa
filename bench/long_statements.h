#pragma once
// Long generated TD Visa files for the benches: statements of 50 pages one after
// another, dense (about 43 rows a page) or sparse (8 rows a page).
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::bench {

// Page 1 holds 34 rows under the balance box; every further table page 43.
inline constexpr int kFirstPageRows = 34;
inline constexpr int kDenseRows = 43;
inline constexpr int kSparseRows = 8;

inline cw::fixture::CardLedger long_ledger(int rows, int rows_per_page) {
  cw::fixture::CardLedger ledger = cw::fixture::default_td_visa_ledger();
  ledger.transactions.clear();
  const cw::Date start = ledger.period_start;
  for (int index = 0; index < rows; ++index) {
    // Dates rise through the period; the posting a day after the purchase.
    const cw::Date bought = cw::add_days(start, 1 + index * 28 / rows);
    char figure[32];
    std::snprintf(figure, sizeof figure, "%d.%02d", 3 + index * 37 % 900, index * 13 % 100);
    ledger.transactions.push_back(cw::fixture::CardTransaction{
        .transacted = bought,
        .posted = cw::add_days(bought, 1),
        .description = {"MERCHANT " + std::to_string(1000 + index % 9000) + " TORONTO ON"},
        .amount = cw::Decimal::from_text(figure),
        .payment = index % 17 == 16,
        .page_break_before = rows_per_page < kDenseRows && index > 0 && index % rows_per_page == 0});
  }
  return ledger;
}

// The ledger of the statement after `ledger`: the same rows a period later, opening
// at its closing.
inline cw::fixture::CardLedger next_period(cw::fixture::CardLedger ledger) {
  const int days = static_cast<int>(
      (std::chrono::sys_days(ledger.period_end) - std::chrono::sys_days(ledger.period_start)).count() + 1);
  ledger.opening = cw::fixture::card_totals(ledger).closing;
  ledger.period_start = cw::add_days(ledger.period_start, days);
  ledger.period_end = cw::add_days(ledger.period_end, days);
  for (cw::fixture::CardTransaction& row : ledger.transactions) {
    row.transacted = cw::add_days(row.transacted, days);
    row.posted = cw::add_days(row.posted, days);
  }
  return ledger;
}

// Statements of 50 pages (page markers print two digits), one after another in one
// file: the table, its closing lines and the rate chart on each. They are one card's
// consecutive periods, each opening at the closing before it, so the run's chain
// joins them as it joins a client's months: copies of one period would fail it as
// duplicates, and every run would then also write the certificate a run that does
// not reconcile carries, which the one-page run it is compared with never writes.
inline constexpr int kStatementPages = 50;

inline cw::fixture::Document long_file(int pages, bool dense) {
  const int rows = dense ? kFirstPageRows + kDenseRows * (kStatementPages - 3) + kDenseRows / 2
                         : kSparseRows * (kStatementPages - 2) + kSparseRows / 2;
  cw::fixture::CardLedger ledger = long_ledger(rows, dense ? kDenseRows : kSparseRows);
  cw::fixture::Document file;
  for (int copy = 0; copy < pages / kStatementPages; ++copy) {
    const cw::fixture::Document statement = cw::fixture::td_visa_statement(ledger);
    file.pages.insert(file.pages.end(), statement.pages.begin(), statement.pages.end());
    ledger = next_period(std::move(ledger));
  }
  return file;
}

// A statement of `pages` pages as a PDF: one dense statement, or long files of them.
inline std::string statement_pdf(int pages) {
  if (pages < kStatementPages) {
    cw::fixture::CardLedger ledger = long_ledger(kFirstPageRows, kDenseRows);
    ledger.rate_chart_page = false;
    return cw::fixture::to_pdf(cw::fixture::td_visa_statement(ledger));
  }
  return cw::fixture::to_pdf(long_file(pages, true));
}

}  // namespace cw::bench
