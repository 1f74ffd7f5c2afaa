#pragma once
// A CIBC credit-card statement generated from a card ledger. Page 1: the masthead, the
// account number and statement period in the right-hand panel, the summary panel from
// "Previous balance" to "Total balance =" with its components, the minimum payment,
// the credit limit, a rewards panel and the payment slip. Later pages: "Your payments",
// "Your new charges and credits" grouped under the card with a "Total for <card>" line,
// a refund and a foreign-currency note, "Your interest charges" and a spend report.
// A margin barcode runs down every page and each page prints "Page n of m". Every
// figure is a row's, a control's or one the reader excludes by its label.
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

enum class CibcCardKind { kPayment, kCharge, kRefund, kInterest };

struct CibcCardEntry {
  Date transacted;
  Date posted;
  std::string description;
  // The magnitude; the kind decides the table and the printed sign.
  Decimal amount;
  CibcCardKind kind = CibcCardKind::kCharge;
  // A charge's spend category or the interest's annual rate, printed in its own column.
  std::string category = "";
  // Printed alone on the line under the row: "45.00 USD @ 1.360000**".
  std::string foreign_note = "";
  // A charge or refund of another card on the account: its masked number; empty: the
  // account's own card. Each card's rows print under its own number and total.
  std::string card = "";
  // The charges table runs on to a new page before this row, under its captions again.
  bool page_break_before = false;
};

struct CibcCardLedger {
  Date period_start;
  Date period_end;
  std::string product = "CIBC Dividend Visa Infinite Card";
  std::string account = "4500 12** **** 3456";
  Decimal opening;
  std::vector<CibcCardEntry> entries;
  Decimal minimum_payment = Decimal::from_text("25.00");
  Decimal credit_limit = Decimal::from_text("10000.00");
  std::string due_date = "February 9, 2024";
  // The operator printed before the total balance.
  std::string closing_operator = "=";
  // The payments table printed on page 1, under the summary.
  bool payments_on_first_page = false;
  // A balance in the holder's favour prints "CR" after its figure as a word of its own;
  // true: glued to it ("$312.45CR").
  bool cr_glued = false;
};

// December 16 to January 15, 2024: payments, charges with a refund and a foreign
// purchase, interest, over three pages.
CibcCardLedger cibc_card_ledger();
// The statement after `ledger`, opening at its total balance.
CibcCardLedger cibc_card_next_ledger(const CibcCardLedger& ledger);
Decimal cibc_card_balance(const CibcCardLedger& ledger);
Document cibc_card_statement(const CibcCardLedger& ledger);

}  // namespace cw::fixture
