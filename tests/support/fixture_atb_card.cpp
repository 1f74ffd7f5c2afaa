/*
 * Draws a two-page card statement from an AtbCardLedger, placing text at coordinates that grow
 * upwards from the foot of the page. Both page builders take their section figures from totals_of,
 * so the summary box and the section totals agree, while the new balance comes from
 * atb_card_balance, which hands sided rows to ledger_totals. Ledger amounts are expected to be
 * positive: the payment and returned flags decide what is subtracted and printed with a minus. On
 * the second page a baseline passes from helper to helper, so calls must stay in print order, and
 * the rows must fit that one page.
 */
#include "tests/support/fixture_atb_card.h"

#include <algorithm>
#include <array>

#include "tests/support/fixture_ledger.h"
#include "tests/support/fixture_print.h"

namespace cw::fixture {
namespace {

constexpr double kBody = 8.0;
constexpr double kLeftX = 40.0;
// The summary box spans x 40 to 380 and the credit panel 420 to 560, which lets the two share
// baselines.
constexpr double kSummaryRight = 380.0;
constexpr double kPanelX = 420.0;
constexpr double kPanelRight = 560.0;
// Holds the posted date when a row has two dates; with one date the posted date moves to kLeftX.
constexpr double kPostedX = 90.0;
constexpr double kDescriptionX = 160.0;
constexpr double kAmountRight = 560.0;
constexpr double kRowStep = 13.0;
constexpr double kWrapStep = 10.0;
// Lies to the right of kAmountRight, so the marks stay clear of figures ending at 560.
constexpr double kBarcodeX = 598.0;
constexpr std::array<const char*, 12> kTitle = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kUpper = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Pads the day to two digits, so 5 January gives "Jan 05". Months count from 1, hence the
// subtraction before indexing the table.
std::string row_date(const Date& date) {
  const unsigned day = static_cast<unsigned>(date.day());
  return std::string(kTitle[static_cast<unsigned>(date.month()) - 1]) + (day < 10 ? " 0" : " ") + std::to_string(day);
}

// Leaves the day unpadded, so 5 January gives "JAN 5", and adds no year.
std::string upper_date(const Date& date) {
  return std::string(kUpper[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(date.day()));
}

// Used for the summary and the totals; transaction rows call money_text with its default form
// instead.
std::string dollars(const Decimal& value) { return money_text(value, MoneyForm::kDollar); }

// The result is dereferenced without a check, so the arguments must form a date that exists.
Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

// Payments are summed as a positive figure and negated when printed. The other three are net of
// returns.
struct Totals {
  Decimal payments = Decimal::from_text("0.00");
  Decimal purchases = Decimal::from_text("0.00");
  Decimal cash_advances = Decimal::from_text("0.00");
  Decimal fees = Decimal::from_text("0.00");
};

// Returns a reference into `totals`, so totals_of can add straight to the matching field; the
// reference must not outlive `totals`. Purchases take the default branch, as would an added
// AtbCharge value without its own case.
Decimal& total_of(Totals& totals, AtbCharge charge) {
  switch (charge) {
    case AtbCharge::kCashAdvance: return totals.cash_advances;
    case AtbCharge::kFee: return totals.fees;
    default: return totals.purchases;
  }
}

Totals totals_of(const AtbCardLedger& ledger) {
  Totals totals;
  for (const AtbCardEntry& entry : ledger.entries) {
    // Tested before the charge, because a payment still carries the default charge kPurchase and
    // would otherwise be added to the purchases.
    if (entry.payment) {
      totals.payments += entry.amount;
    } else {
      // A return lowers the section it belongs to: a 100.00 purchase and a 20.00 return leave
      // 80.00.
      total_of(totals, entry.charge) += entry.returned ? -entry.amount : entry.amount;
    }
  }
  return totals;
}

// One character a line down the right margin, as the mail sorter prints it.
void barcode(Page& page) {
  // Baselines run from 720 down to 378 in steps of 18, beside the text lines but not aligned with
  // them.
  for (int index = 0; index < 20; ++index) {
    page.words.push_back(
        TextItem{.text = index % 4 == 0 ? "|" : "I", .x = kBarcodeX, .baseline = 720.0 - 18.0 * index, .size = 7});
  }
}

void box_line(Page& page, const std::string& label, const std::string& figure, double y) {
  phrase(page, label, kLeftX, y, kBody);
  amount(page, figure, kSummaryRight, y, kBody);
}

void panel_line(Page& page, const std::string& label, const std::string& figure, double y) {
  phrase(page, label, kPanelX, y, kBody);
  // The due-date lines pass an empty figure, since the date is already part of their label.
  if (!figure.empty()) amount(page, figure, kPanelRight, y, kBody);
}

void first_page(Page& page, const AtbCardLedger& ledger) {
  const Totals totals = totals_of(ledger);
  const Decimal balance = atb_card_balance(ledger);
  barcode(page);
  phrase(page, "MONTHLY STATEMENT", kLeftX, 748, 14, Align::kLeft, Face::kBold);
  // The year is printed once, from the period's end. A period starting in December 2023 therefore
  // reads "DEC 16 to JAN 15, 2024", and a reader has to work out the first year.
  phrase(page, "Statement period: " + upper_date(ledger.period_start) + " to " + upper_date(ledger.period_end) + ", " +
                   std::to_string(static_cast<int>(ledger.period_end.year())),
         kLeftX, 730, kBody);
  phrase(page, "Account Number: " + ledger.account, kLeftX, 716, kBody);
  phrase(page, "Mastercard BusinessCard", kLeftX, 702, kBody, Align::kLeft, Face::kBold);

  // Each box_line call below lowers y in its own argument, so call order is line order and an
  // inserted line moves the ones after it.
  double y = 670;
  phrase(page, "Summary of your account", kLeftX, y, 10, Align::kLeft, Face::kBold);
  box_line(page, "Your previous balance", dollars(ledger.opening), y -= 16);
  box_line(page, "Payments", dollars(-totals.payments), y -= kRowStep);
  // Fixed at zero because returns are netted into their charge section, which makes the next line
  // equal to the payments alone.
  box_line(page, "Credits", "$0.00", y -= kRowStep);
  box_line(page, "Total payments and credits", dollars(-totals.payments), y -= kRowStep);
  box_line(page, "Purchases and returns", dollars(totals.purchases), y -= kRowStep);
  box_line(page, "Cash advances and cheques", dollars(totals.cash_advances), y -= kRowStep);
  box_line(page, "Fees", dollars(totals.fees), y -= kRowStep);
  box_line(page, "Interest charges", dollars(ledger.interest), y -= kRowStep);
  box_line(page, "Total new charges",
           dollars(totals.purchases + totals.cash_advances + totals.fees + ledger.interest), y -= kRowStep);
  // Computed apart from the lines above, yet it must equal previous balance less payments plus new
  // charges. The sample ledger gives 1250.00 - 1250.00 + 400.27 = 400.27.
  box_line(page, "Your new balance", dollars(balance), y -= kRowStep);

  // These baselines are typed in to match the box's first four lines, 654, 641, 628 and 615;
  // changing the box's start or kRowStep means changing them too.
  panel_line(page, "Your credit limit", dollars(ledger.credit_limit), 654);
  // With the sample ledger this is 10000.00 - 400.27 = 9599.73.
  panel_line(page, "Available credit on " + upper_date(ledger.period_end), dollars(ledger.credit_limit - balance), 641);
  panel_line(page, "Minimum payment due", dollars(ledger.minimum_payment), 628);
  panel_line(page, "Payment due date " + ledger.due_date, "", 615);

  // The payment stub at the foot of the page.
  phrase(page, "Please return this portion with your payment", kLeftX, 200, 7);
  phrase(page, "ATB Financial", kLeftX, 180, kBody, Align::kLeft, Face::kBold);
  phrase(page, "PO Box 2279 Edmonton AB T5J 5C3", kLeftX, 168, kBody);
  panel_line(page, "Your new balance :", dollars(balance), 180);
  panel_line(page, "Minimum payment due", dollars(ledger.minimum_payment), 167);
  panel_line(page, "Payment due date " + ledger.due_date, "", 154);
}

// Returns its own baseline unchanged, because row steps down before it prints.
double caption(Page& page, double y, bool two_dates) {
  if (two_dates) phrase(page, "Date", kLeftX, y, 7, Align::kLeft, Face::kBold);
  phrase(page, "Date Posted", two_dates ? kPostedX : kLeftX, y, 7, Align::kLeft, Face::kBold);
  phrase(page, "Description", kDescriptionX, y, 7, Align::kLeft, Face::kBold);
  page.words.push_back(TextItem{.text = "Amount ($)", .x = kAmountRight, .baseline = y, .size = 7, .face = Face::kBold,
                                .align = Align::kRight});
  return y;
}

// Returns the baseline of the last line printed, which the next call steps down from. A plain row
// takes 13 points and one with a location takes 23.
double row(Page& page, const AtbCardEntry& entry, bool two_dates, double y) {
  y -= kRowStep;
  // Each date is one show operation: "Jan 05".
  if (two_dates) page.words.push_back(TextItem{.text = row_date(entry.transacted), .x = kLeftX, .baseline = y, .size = kBody});
  page.words.push_back(
      TextItem{.text = row_date(entry.posted), .x = two_dates ? kPostedX : kLeftX, .baseline = y, .size = kBody});
  phrase(page, entry.description, kDescriptionX, y, kBody);
  // The minus is added as text, so a negative entry.amount is not expected here.
  const bool minus = entry.payment || entry.returned;
  amount(page, (minus ? "-" : "") + money_text(entry.amount), kAmountRight, y, kBody);
  if (!entry.location.empty()) phrase(page, entry.location, kDescriptionX, y -= kWrapStep, kBody);
  return y;
}

// Keeps one cursor, y, through the whole page. The `charges` lambda captures it by reference, so
// the interest section starts below whichever sections were printed.
void second_page(Page& page, const AtbCardLedger& ledger) {
  const Totals totals = totals_of(ledger);
  barcode(page);
  double y = 740;
  phrase(page, "PAYMENTS AND CREDITS", kLeftX, y, 10, Align::kLeft, Face::kBold);
  y = caption(page, y - 16, false);
  for (const AtbCardEntry& entry : ledger.entries) {
    if (entry.payment) y = row(page, entry, false, y);
  }
  phrase(page, "Total payments and credits", kDescriptionX, y -= kRowStep, kBody, Align::kLeft, Face::kBold);
  // Relies on the line before having lowered y, which puts label and figure on one baseline.
  amount(page, dollars(-totals.payments), kAmountRight, y, kBody);

  // Each charge section: every cardholder's rows under their heading, closed by their
  // total, then the section's total. Cash advances and fees print only where there are any.
  const auto charges = [&](AtbCharge charge, const std::string& heading, const std::string& total_label,
                           const Decimal& total) {
    // Holders are listed in order of their first charge in this section, without repeats. An entry
    // with no holder counts as the ledger's, so it shares that holder's heading.
    std::vector<std::string> holders;
    for (const AtbCardEntry& entry : ledger.entries) {
      const std::string& holder = entry.holder.empty() ? ledger.holder : entry.holder;
      if (!entry.payment && entry.charge == charge && std::find(holders.begin(), holders.end(), holder) == holders.end())
        holders.push_back(holder);
    }
    // Leaves before y moves, so a skipped section leaves no gap.
    if (charge != AtbCharge::kPurchase && holders.empty()) return;
    // Added without a check for repeats, so a name here should not also have purchases, or its
    // heading and total would print twice.
    if (charge == AtbCharge::kPurchase) holders.insert(holders.end(), ledger.idle_holders.begin(), ledger.idle_holders.end());
    y -= 30;
    phrase(page, heading, kLeftX, y, 10, Align::kLeft, Face::kBold);
    y = caption(page, y - 16, true);
    for (const std::string& holder : holders) {
      phrase(page, holder + " " + ledger.account, kLeftX, y -= kRowStep, kBody, Align::kLeft, Face::kBold);
      Decimal holder_total = Decimal::from_text("0.00");
      for (const AtbCardEntry& entry : ledger.entries) {
        // Applies the same holder fallback as the list above; if the two differed, rows would be
        // dropped under their heading but still counted in the section total.
        if (entry.payment || entry.charge != charge || (entry.holder.empty() ? ledger.holder : entry.holder) != holder)
          continue;
        y = row(page, entry, true, y);
        holder_total += entry.returned ? -entry.amount : entry.amount;
      }
      phrase(page, "Total for " + holder, kDescriptionX, y -= kRowStep, kBody, Align::kLeft, Face::kBold);
      amount(page, dollars(holder_total), kAmountRight, y, kBody);
    }
    // The section total comes from totals_of, not from adding up the holder totals.
    phrase(page, total_label, kDescriptionX, y -= kRowStep, kBody, Align::kLeft, Face::kBold);
    amount(page, dollars(total), kAmountRight, y, kBody);
  };
  charges(AtbCharge::kPurchase, "PURCHASES AND RETURNS", "Total purchases and returns", totals.purchases);
  charges(AtbCharge::kCashAdvance, "CASH ADVANCES", "Total cash advances", totals.cash_advances);
  charges(AtbCharge::kFee, "FEES", "Total fees", totals.fees);

  y -= 30;
  phrase(page, "INTEREST CHARGES", kLeftX, y, 10, Align::kLeft, Face::kBold);
  // The rate is fixed text. The figure is ledger.interest as given and is not worked out from the
  // rate.
  phrase(page, "Purchases at 19.99%", kLeftX, y -= 16, kBody);
  amount(page, dollars(ledger.interest), kAmountRight, y, kBody);
  phrase(page, "Total interest charges", kLeftX, y -= kRowStep, kBody, Align::kLeft, Face::kBold);
  amount(page, dollars(ledger.interest), kAmountRight, y, kBody);
  phrase(page, "Page 2 of 2", kAmountRight, 40, kBody, Align::kRight);
}

}  // namespace

// Payments and returns go in as debits, and everything else, interest included, as credits, with
// the amounts kept positive so that the side alone carries the direction.
Decimal atb_card_balance(const AtbCardLedger& ledger) {
  // In the card account's terms: payments and returns lower what is owed, charges and
  // interest raise it.
  Ledger sides{.opening = ledger.opening, .entries = {}};
  for (const AtbCardEntry& entry : ledger.entries) {
    sides.entries.push_back(LedgerEntry{.date = entry.posted, .description = entry.description, .amount = entry.amount,
                                        .side = entry.payment || entry.returned ? Side::kDebit : Side::kCredit});
  }
  // Interest has no entry of its own in the card ledger, so it is added here; without it the
  // balance would miss a charge that the summary prints.
  sides.entries.push_back(LedgerEntry{.date = ledger.period_end, .description = "Interest", .amount = ledger.interest,
                                      .side = Side::kCredit});
  return ledger_totals(sides).closing;
}

Document atb_card_statement(const AtbCardLedger& ledger) {
  std::vector<Page> pages(2);
  first_page(pages[0], ledger);
  second_page(pages[1], ledger);
  // second_page prints its own page number, while the first page's is added here. Both say "of 2",
  // in step with the two pages created above.
  phrase(pages[0], "Page 1 of 2", kAmountRight, 40, kBody, Align::kRight);
  return Document{.pages = std::move(pages)};
}

// The payment clears the opening balance, so the closing balance is the four purchases: 84.12 +
// 72.40 + 148.75 + 95.00 = 400.27. No entry is a cash advance or a fee, so those sections stay
// out.
AtbCardLedger atb_card_ledger() {
  AtbCardLedger ledger{.period_start = day(2023, 12, 16),
                       .period_end = day(2024, 1, 15),
                       .opening = Decimal::from_text("1250.00"),
                       .entries = {}};
  auto& rows = ledger.entries;
  rows.push_back(AtbCardEntry{.transacted = day(2023, 12, 20), .posted = day(2023, 12, 20),
                              .description = "PAYMENT - THANK YOU", .amount = Decimal::from_text("1250.00"),
                              .payment = true});
  rows.push_back(AtbCardEntry{.transacted = day(2023, 12, 17), .posted = day(2023, 12, 18),
                              .description = "STAPLES 4411", .location = "CALGARY AB",
                              .amount = Decimal::from_text("84.12")});
  rows.push_back(AtbCardEntry{.transacted = day(2023, 12, 28), .posted = day(2023, 12, 29),
                              .description = "PETRO-CANADA 0142", .location = "RED DEER AB",
                              .amount = Decimal::from_text("72.40")});
  // Transacted and posted two days apart, so the two date columns differ.
  rows.push_back(AtbCardEntry{.transacted = day(2024, 1, 3), .posted = day(2024, 1, 5),
                              .description = "THE KEG STEAKHOUSE", .location = "EDMONTON AB",
                              .amount = Decimal::from_text("148.75")});
  // Has no location, which gives the sample a purchase row that does not wrap.
  rows.push_back(AtbCardEntry{.transacted = day(2024, 1, 10), .posted = day(2024, 1, 11),
                              .description = "TELUS MOBILITY", .amount = Decimal::from_text("95.00")});
  return ledger;
}

}  // namespace cw::fixture
