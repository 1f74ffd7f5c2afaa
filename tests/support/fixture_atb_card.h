#pragma once
// An ATB Financial BusinessCard monthly statement generated from a card ledger. Page 1:
// the title, the period, the masked account number, the product, the summary box from
// "Your previous balance" to "Your new balance", the credit box and the payment stub
// with "ATB Financial" in its address. Page 2: "PAYMENTS AND CREDITS" under its
// one-date caption, "PURCHASES AND RETURNS" under the two-date caption with the
// cardholder heading, wrapped locations and "Total for" subtotals, "CASH ADVANCES" and
// "FEES" where the ledger has any, and the interest section. A barcode of one-character words runs down the right margin of each page.
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

// The section a charge prints under.
enum class AtbCharge { kPurchase, kCashAdvance, kFee };

struct AtbCardEntry {
  Date transacted;
  Date posted;
  std::string description;
  // A wrapped line under the row (the merchant's location); empty for none.
  std::string location = "";
  Decimal amount;
  // Printed under "PAYMENTS AND CREDITS" with a leading minus.
  bool payment = false;
  // A return printed among the purchases with a leading minus.
  bool returned = false;
  // The cardholder whose purchases it is; empty: the ledger's holder.
  std::string holder = "";
  // Not a payment: printed under "PURCHASES AND RETURNS", "CASH ADVANCES" or "FEES".
  AtbCharge charge = AtbCharge::kPurchase;
};

struct AtbCardLedger {
  Date period_start;
  Date period_end;
  std::string account = "1234 xxxx xxxx 5678";
  std::string holder = "JANE DOE";
  Decimal opening;
  std::vector<AtbCardEntry> entries;
  // The summary's interest charge; the interest section prints it too.
  Decimal interest = Decimal::from_text("0.00");
  Decimal credit_limit = Decimal::from_text("10000.00");
  Decimal minimum_payment = Decimal::from_text("25.00");
  std::string due_date = "FEB 9, 2024";
  // Cardholders with no purchases this period, printed after the others with a zero total.
  std::vector<std::string> idle_holders = {};
};

// DEC 16 to JAN 15, 2024: one payment and purchases over two pages.
AtbCardLedger atb_card_ledger();
Decimal atb_card_balance(const AtbCardLedger& ledger);
Document atb_card_statement(const AtbCardLedger& ledger);

}  // namespace cw::fixture
