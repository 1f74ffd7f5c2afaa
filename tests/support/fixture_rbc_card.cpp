/*
 * Supplies the wording and a sample ledger for an RBC card statement and leaves the layout to the
 * shared card_statement. The labels hold fixed captions together with functions that build the
 * period and account lines from whichever ledger is printed.
 */
#include "tests/support/fixture_rbc_card.h"

namespace cw::fixture {
namespace {

std::string short_date(const Date& date) {
  return card_month(date) + " " + std::to_string(static_cast<unsigned>(date.day()));
}

// The result of make_date is dereferenced unchecked, so the arguments must form a real date.
Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

// `figure` is decimal text without thousands commas in the calls below. Payments and returns are
// written as positive figures too, and `payment` marks them out.
CardTransaction row(Date transacted, Date posted, std::vector<std::string> description, const char* figure,
                    bool payment = false) {
  return CardTransaction{.transacted = transacted,
                         .posted = posted,
                         .description = std::move(description),
                         .amount = Decimal::from_text(figure),
                         .payment = payment};
}

}  // namespace

// Built once, on the first call, and shared by later callers through the reference.
const CardLabels& rbc_card_labels() {
  static const CardLabels labels{
      // The year is printed once, at the end.
      .period_line = [](const CardLedger& ledger) {
        // The year comes from the period's end: a period from December 2023 to January 2024 prints
        // 2024 alone.
        return "STATEMENT FROM " + short_date(ledger.period_start) + " TO " + short_date(ledger.period_end) + ", " +
               std::to_string(static_cast<int>(ledger.period_end.year()));
      },
      .account_line = [](const CardLedger& ledger) { return ledger.account; },
      .opening_label = "Previous Account Balance",
      .payments_label = "Payments & credits",
      .components = {"Purchases & debits", "Cash advances", "Interest", "Fees", "Total Account Balance"},
      .closing_label = "NEW BALANCE",
      .table_closing = "TOTAL ACCOUNT BALANCE",
      .subtotal = "SUBTOTAL OF MONTHLY ACTIVITY",
      .subtotal_tail = std::nullopt,
      // The table runs on to page 2 without a word of its own.
      .continued = "",
      .rewards_heading = "RBC Avion Points",
  };
  return labels;
}

CardLedger default_rbc_card_ledger() {
  CardLedger ledger{.period_start = day(2023, 12, 23),
                    .period_end = day(2024, 1, 22),
                    .product = "RBC Avion Visa Business",
                    .account = "4516 07** **** 1234 / 4516 07** **** 5678",
                    .opening = Decimal::from_text("2315.40"),
                    .transactions = {}};
  auto& rows = ledger.transactions;
  // Bought on 22 December, a day before the period starts, but posted on the 27th, inside it.
  rows.push_back(row(day(2023, 12, 22), day(2023, 12, 27), {"BELL CANADA MONTREAL QC"}, "112.87"));
  // A heading is set on the row that opens a cardholder's section; here that is the only row so
  // far, so `front` is the one just added.
  rows.front().section_heading = {"JANE DOE", "4516 07** **** 1234"};
  // The payment equals the opening balance, so it clears the previous statement in full.
  rows.push_back(row(day(2023, 12, 28), day(2023, 12, 28), {"PAYMENT - THANK YOU"}, "2315.40", true));
  // The second description line agrees with the amount: 21.00 * 1.3510 = 28.371, charged as 28.37.
  rows.push_back(row(day(2024, 1, 3), day(2024, 1, 4),
                     {"GITHUB INC SAN FRANCISCO CA", "FOREIGN CURRENCY USD 21.00 @ 1.3510"}, "28.37"));
  rows.push_back(row(day(2024, 1, 8), day(2024, 1, 9), {"STAPLES 4411 OTTAWA ON"}, "64.05"));
  rows.push_back(row(day(2024, 1, 10), day(2024, 1, 11), {"WESTJET 8381 CALGARY AB"}, "486.30"));
  // `back` means the row just added, so this line and the page break below must directly follow
  // their own push.
  rows.back().section_heading = {"JOHN DOE", "4516 07** **** 5678"};
  rows.push_back(row(day(2024, 1, 12), day(2024, 1, 15), {"RETURN STAPLES 4411 OTTAWA ON"}, "12.99", true));
  rows.push_back(row(day(2024, 1, 16), day(2024, 1, 17), {"PETRO-CANADA 0412 TORONTO ON"}, "71.44"));
  rows.back().page_break_before = true;
  rows.push_back(row(day(2024, 1, 19), day(2024, 1, 22), {"HOTEL GRAND VICTORIA BC", "ROOM 1204 2 NIGHTS"}, "389.00"));
  return ledger;
}

Document rbc_card_statement(const CardLedger& ledger) { return card_statement(rbc_card_labels(), ledger); }

}  // namespace cw::fixture
