#pragma once
// One bank statement and one card statement for the file writers' golden files.
#include "tests/engine/export/statement_fixture.h"

namespace cw::testing {

// TD business chequing, January 2025: a cheque out and a deposit in.
inline Statement golden_bank() {
  Statement statement = bank_statement("document_1");
  statement.rows = {
      row(0, "2025-01-05", "CHQ#000457 RENT", "25.00", DEBIT, "975.00"),
      row(1, "2025-01-10", "Caf\u00e9 \u2014 Montr\u00e9al, \"deposit\"", "125.00", CREDIT, "1100.00"),
  };
  statement.rows.edit()[1].page = 2;
  return statement;
}

// An American Express card, February 2025: a charge and a payment.
inline Statement golden_card() {
  Statement statement = bank_statement("document_2");
  statement.document_kind = "card_statement";
  statement.institution = "amex";
  statement.product = "GOLD CARD";
  statement.account_masked = "****05";
  statement.account_key_id = "FEDCBA9876543210";
  statement.period_start = make_date(2025, 2, 1);
  statement.period_end = make_date(2025, 2, 28);
  statement.opening = Decimal::from_text("554.80");
  statement.closing = Decimal::from_text("500.00");
  statement.rows = {
      row(0, "2025-02-03", "=COFFEE & CO", "45.20", CREDIT),
      row(1, "2025-02-20", "PAYMENT - THANK YOU", "100.00", DEBIT),
  };
  return statement;
}

// The card statement failed a check that names its first row.
inline Statement marked_card() {
  Statement statement = golden_card();
  statement.disposition = "FAILED";
  statement.rows.edit()[0].flags = {"running_balance", "integrity.coverage"};
  return statement;
}

}  // namespace cw::testing
