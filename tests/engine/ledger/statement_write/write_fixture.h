/*
 * Builds the shared input of the statement-write tests: a bank and a card statement for March
 * 2025, ledger reads that fit them, a marking, row codes and the ledger's lists. The pieces are
 * matched to each other, so the bank statement, `clean_ledger`, `marked` and `coded` together give
 * a plan without problems. A changed amount, date or name here alters the expected results in the
 * gate and plan tests.
 */
#pragma once
// Statements, ledger reads and lists for the statement-write tests, built in code.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/ledger/publish/records.h"
#include "engine/ledger/statement_write/records.h"
#include "tests/engine/ledger/books_fixture.h"

namespace cw::statement_write::testing {

using books_check::LedgerAccount;
using books_check::LedgerTxn;
using books_check::testing::bank_statement;
using books_check::testing::day;
using books_check::testing::ledger;
using books_check::testing::money;
using books_check::testing::row;
using books_check::testing::txn;

// March 2025, opening 1000.00: 200.00 in, 50.00 and 30.00 out.
inline Statement march() {
  // The closing follows from the rows: 1000.00 + 200.00 - 50.00 - 30.00 = 1120.00.
  return bank_statement({row(1, "2025-03-05", "200.00", "credit", "DEPOSIT"),
                         row(2, "2025-03-10", "50.00", "debit", "STAPLES"),
                         row(3, "2025-03-30", "30.00", "debit", "COFFEE")},
                        money("1000.00"), money("1120.00"));
}

// The same rows on a card owing 250.00: debits are charges, credits payments.
inline Statement card_march() {
  // Replaces the kind and the opening only; the rows and the closing stay those of `march()`.
  Statement statement = march();
  statement.document_kind = std::string(CARD_STATEMENT);
  statement.opening = money("250.00");
  return statement;
}

// A transaction with a named counter account, which is what makes it a candidate for the opening
// entry.
inline LedgerTxn against(const char* id, const char* date, const char* amount, const char* counter = "OBE",
                         bool foreign = false) {
  LedgerTxn made = txn(id, date, amount);
  made.counter_account = counter;
  made.foreign = foreign;
  return made;
}

// A ledger account holding nothing, read in CAD, its balance the printed opening.
inline LedgerAccount clean_ledger(const char* balance = "1000.00") {
  // The same balance before and at the end, since an account without transactions must not move in
  // the period.
  LedgerAccount read = ledger({}, money(balance), money(balance));
  read.currency = "CAD";
  return read;
}

// Marked import-managed on 20 February 2025 at noon UTC.
inline Marking marked(const char* account_id = "BANK1", const char* date = "2025-02-20") {
  // The time and offset are fixed because the marking enters the token.
  return Marking{account_id, "owner-1", DateTime(day(date), 12, 0, 0, 0, std::chrono::seconds(0))};
}

// Codes are keyed by row index, so rows that share an index share one code.
inline std::map<std::int64_t, RowCode> coded(const Statement& statement, const std::string& head = "Office Supplies") {
  std::map<std::int64_t, RowCode> codes;
  for (const Row& r : statement.rows) codes[r.index] = RowCode{head};
  return codes;
}

inline publish::Lists write_lists() {
  using publish::Account;
  using publish::TaxCode;
  using publish::Vendor;
  // Some entries exist to be refused: OLD1 is inactive, and "Meals" and "Twin" occur twice. In a
  // tax code the first flag is the purchase side and the last the sales side. An empty one means
  // the rate was not read, which counts as taxable, so "Unread" fails on purchases and "Purchases
  // only" on money in.
  return publish::Lists{
      {Account{"BANK1", "Chequing", "Chequing", "bank"}, Account{"CARD1", "Visa", "Visa", "credit_card"},
       Account{"OLD1", "Old Chequing", "Old Chequing", "bank", false},
       Account{"EXP1", "Office Supplies", "Office Supplies", "expense", true, "6100"},
       Account{"M1", "Meals", "Travel:Meals", "expense"}, Account{"M2", "Meals", "Office:Meals", "expense"},
       Account{"S1", "Sales", "Sales", "income"}},
      {Vendor{"V1", "Bank"}, Vendor{"V2", "Twin"}, Vendor{"V3", "Twin"}},
      {TaxCode{"T0", "Exempt", false, true, false}, TaxCode{"T1", "Purchases only", false, true, std::nullopt},
       TaxCode{"T2", "Unread", std::nullopt, true, false}, TaxCode{"G5", "GST", true, true, true}},
  };
}

}  // namespace cw::statement_write::testing
