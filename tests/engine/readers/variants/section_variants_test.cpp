// Card statements of the shapes their layouts allow (one to three cards or cardholders,
// sections empty first, middle or last or run over a page break, payments present or
// not, refunds, a fee section, signs glued or set apart, a credit balance as each layout
// prints it), generated from seeded ledgers and read through the whole run from their
// text layer. Each genuine shape must PASS; its copy with one row a cent off, one section
// subtotal or restated figure a cent off or with its sign turned, or its closing balance
// a cent off or with its sign turned, must not.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/readers/kit/restated.h"
#include "engine/readers/registry.h"
#include "engine/run/parse_run.h"
#include "tests/support/card_variants.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_amex_card.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/fixture_scotia_visa.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::run {
namespace {

namespace fs = std::filesystem;
using fixture::CardLedger;
using fixture::CardTransaction;
using fixture::Document;

// What the tests compare of a run: its verdict as one word such as PASS, and its findings as text
// in which an expected reason and detail can be searched for.
struct Judged {
  std::string verdict;
  std::string findings;
};

// Prints the document to a PDF in the temporary directory, parses it with the currency asserted as
// CAD and reduces the result to a Judged. The file has a random name, as these tests have no
// folder of their own, and is removed once parsed; the verdict and findings are taken from the
// result in memory.
Judged judge(const Document& document) {
  const fs::path path = fs::temp_directory_path() / ("cw_variant_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, fixture::to_pdf(document));
  const RunResult result = parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                          testing::masthead_only_services());
  fs::remove(path);
  return {.verdict = testing::verdict(result), .findings = testing::run_findings(result)};
}

using Balance = fixture::CardBalance;
using fixture::Drawn;
using Printing = fixture::CardPrinting;

// Tells the figures that restate a section's net, debits or credits. With is_block it picks out
// the printings whose turned sign must cost the statement its verdict; other kinds, such as an
// opening balance, are altered there by a cent only.
bool is_section(Restates restates) {
  return restates == Restates::kSectionNet || restates == Restates::kSectionDebits ||
         restates == Restates::kSectionCredits;
}

// Tells the figures of a block that adds up on its own: its lines, its total and a column's total.
bool is_block(Restates restates) {
  return restates == Restates::kBlockLine || restates == Restates::kBlockTotal || restates == Restates::kColumnTotal;
}

// The figure with its sign turned, as a forger would print it: a minus taken away, or
// one put before it.
std::string sign_turned(const std::string& text) {
  // The first minus is taken out wherever it stands, so "-$64.09" becomes "$64.09". Without one, a
  // minus goes before the whole text, dollar sign included: "$976.47" becomes "-$976.47".
  std::string turned = text;
  const std::size_t minus = turned.find('-');
  if (minus != std::string::npos) return turned.erase(minus, 1);
  return "-" + turned;
}

// A figure without a digit from 1 to 9 is zero, whatever signs, commas or dollar sign it carries:
// "$0.00" is, "$0.01" is not.
bool is_zero_figure(const std::string& text) { return text.find_first_of("123456789") == std::string::npos; }

// Works on its own copy, so the caller's document keeps its words. In the copy, the words after
// the removed one move down by one, so places read from the original no longer fit that page
// beyond this point.
Document without_item(Document document, const Drawn& at) {
  auto& words = document.pages.at(at.page).words;
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(at.item));
  return document;
}

// The balance with its sign turned: a minus or CR of its own taken away, a glued one
// taken off, or a minus put before a balance owed.
Document balance_sign_turned(const Document& document, const Balance& balance) {
  // A sign printed as a word of its own comes first: removing that word turns the balance and
  // leaves its digits as they are.
  if (balance.sign) return without_item(document, *balance.sign);
  std::string text = balance.digits.text;
  // A glued CR has to be tested before sign_turned is used, which would see no minus and give
  // "-250.00CR" for "250.00CR". Dropping the last two characters gives "250.00", a balance owed.
  if (text.ends_with("CR")) return fixture::with_text(document, balance.digits.page, balance.digits.item,
                                                      text.substr(0, text.size() - 2));
  return fixture::with_text(document, balance.digits.page, balance.digits.item, sign_turned(text));
}


TEST(SectionVariants, GenuineShapesPassAndOneFigureAlteredNeverDoes) {
  // The seed is fixed, so each run picks the same rows. There is one draw for each variant, so
  // adding a variant in the middle changes the rows picked in those after it.
  std::mt19937 random(7);
  for (const fixture::CardVariant& variant : fixture::card_section_variants()) {
    SCOPED_TRACE(variant.name);
    const Judged genuine = judge(variant.document);
    // The expected verdict comes with the variant. If the genuine copy does not give it, a
    // different verdict from an altered copy would prove nothing, so the test stops.
    ASSERT_EQ(genuine.verdict, variant.genuine) << genuine.findings;
    // The variant's own reader tells where the rows, restated figures and closing balances stand
    // on the page, so the alterations fall on words it has in fact taken as such.
    const fixture::CardRead read = fixture::card_read(variant.reader_id, variant.document);
    // An empty list would make the remainder below a division by zero.
    ASSERT_FALSE(read.rows.empty());
    // Holds each altered copy with words for the failure message. The copies are all made from the
    // genuine document, so each differs from it in one figure.
    std::vector<std::pair<std::string, Document>> altered;
    // One row picked at random stands for the rest, while every restated figure and closing
    // balance is altered in turn.
    const Drawn& row = read.rows[random() % read.rows.size()];
    altered.emplace_back("row " + row.text + " a cent more",
                         fixture::with_text(variant.document, row.page, row.item, fixture::one_cent_more(row.text)));
    for (const Printing& printing : read.printed) {
      const Drawn& at = printing.at;
      const std::string kind(to_name(printing.restates));
      altered.emplace_back(kind + " " + at.text + " a cent more",
                           fixture::with_text(variant.document, at.page, at.item, fixture::one_cent_more(at.text)));
      // A zero has no sign to turn; a balance printed without one agrees in size.
      if ((is_section(printing.restates) || is_block(printing.restates)) && !is_zero_figure(at.text)) {
        altered.emplace_back(kind + " " + at.text + " with its sign turned",
                             fixture::with_text(variant.document, at.page, at.item, sign_turned(at.text)));
      }
    }
    // Without this, a statement whose closing balance was not read would skip the loop and pass
    // with that figure untested.
    ASSERT_FALSE(read.closing.empty());
    // A statement may print its closing balance in more than one place, and each printing alone
    // must be enough to lose the verdict.
    for (const Balance& closing : read.closing) {
      const Drawn& at = closing.digits;
      altered.emplace_back("closing balance " + at.text + " a cent more",
                           fixture::with_text(variant.document, at.page, at.item, fixture::one_cent_more(at.text)));
      // Turning the sign of a zero leaves the amount equal, so the copy would rightly keep its
      // verdict.
      if (!is_zero_figure(at.text)) {
        altered.emplace_back("closing balance " + at.text + " with its sign turned",
                             balance_sign_turned(variant.document, closing));
      }
    }
    for (const auto& [what, document] : altered) {
      SCOPED_TRACE(what);
      const Judged judged = judge(document);
      // The copy is held only to a verdict other than the genuine one; the reason it must give is
      // checked for chosen shapes in ShapesOnceMisheldReadAsTheyPrint.
      EXPECT_NE(judged.verdict, variant.genuine) << judged.findings;
    }
  }
}

// Makes a row transacted and posted on the same day of January 2024. The day must be from 1 to 31,
// as the date is taken from its optional without a test. The figure is given without a sign:
// payment marks money coming back, so a refund of 64.09 is passed as "64.09" with payment true.
CardTransaction card_row(int day, const char* description, const char* figure, bool payment = false) {
  const Date date = *make_date(2024, 1, static_cast<unsigned>(day));
  return CardTransaction{.transacted = date,
                         .posted = date,
                         .description = {description},
                         .amount = Decimal::from_text(figure),
                         .payment = payment};
}

// RBC's statement of two cards: the first's rows add to 5,333.32, the second's only
// row is a refund of 64.09; with an idle card where asked.
CardLedger rbc_two_cards(std::vector<fixture::CardIdleSection> idle = {}) {
  CardLedger ledger = fixture::default_rbc_card_ledger();
  ledger.transactions = {card_row(3, "WESTJET 8381 CALGARY AB", "5000.00"), card_row(8, "STAPLES 4411 OTTAWA ON", "333.32"),
                         card_row(12, "RETURN STAPLES 4411 OTTAWA ON", "64.09", true)};
  // A heading on a row opens a card's section there, and rows without one stay in the section
  // above. Rows 0 and 1 are thus the first card's, 5,000.00 and 333.32, and row 2 is the second's.
  ledger.transactions[0].section_heading = {"JANE DOE", "4516 07** **** 1234"};
  ledger.transactions[2].section_heading = {"JOHN DOE", "4516 07** **** 5678"};
  // The before value of an idle card counts the sections ahead of it: with these two cards, 0 puts
  // it first, 1 between them and 2 last.
  ledger.idle_sections = std::move(idle);
  return ledger;
}

// A name and number that neither card of rbc_two_cards has, so the idle card is a section of its
// own.
const std::vector<std::string> kIdleCard = {"ALEX DOE", "4516 07** **** 9012"};

// Adds a fee under a heading of its own at the end of the statement. That section holds the one
// row, so its total is 99.00 whatever the cardholders spent.
fixture::AmexCardStatement amex_with_fee() {
  fixture::AmexCardStatement statement = fixture::amex_card_ledger();
  CardTransaction fee = card_row(30, "ANNUAL FEE", "99.00");
  fee.section_heading = {"Other Account Transactions"};
  statement.ledger.transactions.push_back(fee);
  return statement;
}

// Deals the entries that are not payments to the first count holders in turn: with 2, the first
// goes to JANE DOE, the second to JOHN DOE and the third to JANE DOE again. The count must be from
// 1 to 3, since 0 would divide by zero and 4 would reach past the list.
fixture::AtbCardLedger atb_holders(std::size_t count) {
  fixture::AtbCardLedger ledger = fixture::atb_card_ledger();
  const std::vector<std::string> holders = {"JANE DOE", "JOHN DOE", "ALEX DOE"};
  std::size_t next = 0;
  for (fixture::AtbCardEntry& entry : ledger.entries) {
    // A payment does not move the turn on, so it leaves the dealing of the purchases as it was.
    if (!entry.payment) entry.holder = holders[next++ % count];
  }
  return ledger;
}

// ATB's statement with cash advances of 200.00 and 50.00 and fees of 99.00 and 25.00,
// one of each for either cardholder, beside its purchases of 400.27 and its payment of
// 1,250.00: the sections total 250.00 and 124.00, the box's new charges 774.27.
fixture::AtbCardLedger atb_fees_and_cash_advances() {
  fixture::AtbCardLedger ledger = fixture::atb_card_ledger();
  const Date date = *make_date(2024, 1, 12);
  // Appends to the ledger declared above, which it holds by reference. The date is the same for
  // all four charges.
  const auto charge = [&](const char* description, const char* amount, const char* holder, fixture::AtbCharge kind) {
    ledger.entries.push_back({.transacted = date, .posted = date, .description = description,
                              .amount = Decimal::from_text(amount), .holder = holder, .charge = kind});
  };
  // Each kind has one charge for either holder, so its section prints two holders' totals and then
  // its own. Counted from the end, the fees' 124.00 is section figure -1, its holders' totals are
  // -2 and -3, and the cash advances' 250.00 is -4.
  charge("CASH ADVANCE ATM 0042", "200.00", "JANE DOE", fixture::AtbCharge::kCashAdvance);
  charge("CASH ADVANCE ATM 0107", "50.00", "JOHN DOE", fixture::AtbCharge::kCashAdvance);
  charge("ANNUAL FEE", "99.00", "JANE DOE", fixture::AtbCharge::kFee);
  charge("ADDITIONAL CARD FEE", "25.00", "JOHN DOE", fixture::AtbCharge::kFee);
  return ledger;
}

// Returns the default ledger without the entries of one kind. The statement still prints that
// section's total, as $0.00, which is the figure the cases below alter.
fixture::CibcCardLedger cibc_without(fixture::CibcCardKind kind) {
  fixture::CibcCardLedger ledger = fixture::cibc_card_ledger();
  std::erase_if(ledger.entries, [kind](const fixture::CibcCardEntry& entry) { return entry.kind == kind; });
  return ledger;
}

// One printing to alter: the `index`-th of its kind (from the end where negative),
// which must print `text`, printed as `altered` instead.
struct Alteration {
  Restates restates;
  // Counts from 0, or back from the end where negative: among six printings -1 is the one at index
  // 5. Counting from the end suits a section placed last, as its index does not change with the
  // number before it.
  int index;
  // Checked before anything is altered, so a fixture that prints its figures in another order
  // stops the test instead of having the wrong one changed.
  const char* text;
  const char* altered;
};

// The shapes seen to go wrong, each built as described: the genuine statement must PASS;
// with its alteration it must lose its PASS for `finding`.
TEST(SectionVariants, ShapesOnceMisheldReadAsTheyPrint) {
  using R = Restates;
  // One shape to judge. The reader's id serves only to find the figure to alter; judge is not
  // given it and the run must choose the reader by itself.
  struct Case {
    const char* why;
    const char* reader_id;
    Document document;
    // Left out where the genuine statement alone is judged, as for RBC's idle middle and last
    // cards.
    std::optional<Alteration> alteration = std::nullopt;
    // Reason and detail the altered copy must give.
    const char* finding = "";
  };
  fixture::ScotiaVisaLedger scotia_unused = fixture::scotia_visa_ledger();
  // A card without rows still prints a debit and a credit sub-total, both zero. Being the last
  // card, its credit sub-total is the last of that kind.
  scotia_unused.cards.push_back({.holder = "ALEX DOE", .number = "4537 123 456 789 038", .rows = {}});
  fixture::ScotiaVisaLedger scotia_total = fixture::scotia_visa_ledger();
  // With a total printed, a wrong interest line disagrees with that total on page 3; without one,
  // it disagrees with the interest in the summary on page 1. The cases below try both.
  scotia_total.interest_total = true;
  CardLedger rbc_account_opening = rbc_two_cards();
  rbc_account_opening.table_opening = "PREVIOUS ACCOUNT BALANCE";
  CardLedger rbc_idle_account_opening = rbc_two_cards({{.before = 0, .heading = kIdleCard}});
  rbc_idle_account_opening.table_opening = "PREVIOUS ACCOUNT BALANCE";
  CardLedger rbc_idle_no_opening = rbc_two_cards({{.before = 0, .heading = kIdleCard}});
  // An empty opening text leaves the opening line out, so the idle card's heading is the first
  // thing in the table.
  rbc_idle_no_opening.table_opening.clear();
  // No charge or refund: the spend report prints no category, and its Total nothing.
  fixture::CibcCardLedger cibc_no_charges = fixture::cibc_card_ledger();
  // Refunds go along with the charges, because a refund is taken off its spend category and would
  // leave one to print.
  std::erase_if(cibc_no_charges.entries, [](const fixture::CibcCardEntry& entry) {
    return entry.kind == fixture::CibcCardKind::kCharge || entry.kind == fixture::CibcCardKind::kRefund;
  });
  CardLedger td_idle = fixture::default_td_visa_ledger();
  td_idle.transactions.front().section_heading = {"JANE DOE", "4520 12** **** 3456"};
  // The first transaction opens the only section with rows, so 1 puts the idle card after it, and
  // its subtotal of 0.00 is the last one printed.
  td_idle.idle_sections = {{.before = 1, .heading = {"JOHN DOE", "4520 12** **** 7890"}}};
  // In a finding, printed is what the page shows and expected is what the rows or parts add up to.
  // Altering a total moves printed. Altering a part moves expected: with the category 59.12 made
  // 59.13, the untouched Total prints 976.47 against 976.48. Turning the sign of the box's payment
  // of 1,250.00 moves the sum by twice that, from 774.27 to 3,274.27.
  const Case cases[] = {
      {"Amex: a fee section's total over its own row, not all of them", "amex-card-statement-text-g1",
       fixture::amex_card_statement(amex_with_fee()), Alteration{R::kSectionNet, -1, "99.00", "99.01"},
       "section_subtotal_disagrees page=3;figure=section_subtotal;printed=99.01;expected=99.00"},
      {"Amex: a cardholder's total, its line going on with the name, a cent off", "amex-card-statement-text-g1",
       fixture::amex_card_statement(fixture::amex_card_ledger()), Alteration{R::kSectionNet, 1, "1,974.86", "1,974.87"},
       "section_subtotal_disagrees page=3;figure=section_subtotal;printed=1974.87;expected=1974.86"},
      {"ATB: two cardholders' totals, then purchases and returns adding both", "atb-business-card-statement-text-g1",
       fixture::atb_card_statement(atb_holders(2)), Alteration{R::kSectionNet, -1, "$400.27", "$400.28"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=400.28;expected=400.27"},
      {"ATB: three cardholders", "atb-business-card-statement-text-g1", fixture::atb_card_statement(atb_holders(3)),
       Alteration{R::kSectionNet, -2, "$148.75", "$148.76"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=148.76;expected=148.75"},
      // Each section's total adds its holders' totals: fees, then cash advances.
      {"ATB: a fee section's total a cent off", "atb-business-card-statement-text-g1",
       fixture::atb_card_statement(atb_fees_and_cash_advances()), Alteration{R::kSectionNet, -1, "$124.00", "$124.01"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=124.01;expected=124.00"},
      {"ATB: the cash advances' total with its sign turned", "atb-business-card-statement-text-g1",
       fixture::atb_card_statement(atb_fees_and_cash_advances()), Alteration{R::kSectionNet, -4, "$250.00", "-$250.00"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=-250.00;expected=250.00"},
      {"ATB: the box's total of new charges a cent off", "atb-business-card-statement-text-g1",
       fixture::atb_card_statement(atb_fees_and_cash_advances()), Alteration{R::kColumnTotal, 1, "$774.27", "$774.28"},
       "summary_components_disagree page=1;figure=column_total;printed=774.28;expected=774.27"},
      {"ATB: the box's total of payments and credits with its sign turned", "atb-business-card-statement-text-g1",
       fixture::atb_card_statement(atb_fees_and_cash_advances()),
       Alteration{R::kColumnTotal, 0, "-$1,250.00", "$1,250.00"},
       "summary_components_disagree page=1;figure=column_total;printed=1250.00;expected=-1250.00"},
      // The box's components keep their size; its arithmetic does not.
      {"ATB: the box's payments with their sign turned", "atb-business-card-statement-text-g1",
       fixture::atb_card_statement(atb_fees_and_cash_advances()),
       Alteration{R::kDebitPart, 0, "-$1,250.00", "$1,250.00"},
       "summary_components_disagree page=1;figure=summary_balance;printed=774.27;expected=3274.27"},
      {"ATB: the interest section's nil total a cent off", "atb-business-card-statement-text-g1",
       fixture::atb_card_statement(atb_fees_and_cash_advances()), Alteration{R::kColumnTotal, -1, "$0.00", "$0.01"},
       "summary_components_disagree page=2;figure=column_total;printed=0.01;expected=0.00"},
      {"Scotiabank Visa: an unused card's two zero sub-totals", "scotia-visa-statement-text-g1",
       fixture::scotia_visa_statement(scotia_unused), Alteration{R::kSectionCredits, -1, "0.00", "0.01"},
       "section_subtotal_disagrees page=3;figure=section_credit_subtotal;printed=0.01;expected=0.00"},
      {"RBC card: an idle middle card", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards({{.before = 1, .heading = kIdleCard}}))},
      {"RBC card: an idle last card", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards({{.before = 2, .heading = kIdleCard}}))},
      {"RBC card: an idle first card, its subtotal a cent off", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards({{.before = 0, .heading = kIdleCard}})),
       Alteration{R::kSectionNet, 0, "0.00", "0.01"},
       "section_subtotal_disagrees page=1;figure=section_subtotal;printed=0.01;expected=0.00"},
      {"RBC card: a card's subtotal with its sign turned", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards()), Alteration{R::kSectionNet, 0, "5,333.32", "-5,333.32"},
       "section_subtotal_disagrees page=1;figure=section_subtotal;printed=-5333.32;expected=5333.32"},
      {"RBC card: a single refund's subtotal printed without its minus", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards()), Alteration{R::kSectionNet, 1, "-64.09", "64.09"},
       "section_subtotal_disagrees page=1;figure=section_subtotal;printed=64.09;expected=-64.09"},
      {"RBC card: the table's opening under its other spelling, a cent off", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_account_opening), Alteration{R::kOpeningBalance, 0, "2,315.40", "2,315.41"},
       "restated_figure_disagrees page=1;figure=opening_balance;printed=2315.41;expected=2315.40"},
      {"RBC card: the table's opening under its other spelling, its sign turned", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_account_opening), Alteration{R::kOpeningBalance, 0, "2,315.40", "-2,315.40"},
       "restated_figure_disagrees page=1;figure=opening_balance;printed=-2315.40;expected=2315.40"},
      {"RBC card: an idle first card under PREVIOUS ACCOUNT BALANCE, its subtotal a cent off",
       "rbc-business-card-statement-text-g1", fixture::rbc_card_statement(rbc_idle_account_opening),
       Alteration{R::kSectionNet, 0, "0.00", "0.01"},
       "section_subtotal_disagrees page=1;figure=section_subtotal;printed=0.01;expected=0.00"},
      {"RBC card: an idle first card opening a table without its opening line, its subtotal a cent off",
       "rbc-business-card-statement-text-g1", fixture::rbc_card_statement(rbc_idle_no_opening),
       Alteration{R::kSectionNet, 0, "0.00", "0.01"},
       "section_subtotal_disagrees page=1;figure=section_subtotal;printed=0.01;expected=0.00"},
      // The summary's interest is the block's lines added: a line a cent off disagrees with it.
      {"Scotiabank Visa: the interest block's purchases line a cent off", "scotia-visa-statement-text-g1",
       fixture::scotia_visa_statement(fixture::scotia_visa_ledger()), Alteration{R::kBlockLine, 0, "0.00", "0.01"},
       "restated_figure_disagrees page=1;figure=block_total;printed=0.00;expected=0.01"},
      {"Scotiabank Visa: the interest block's total a cent off", "scotia-visa-statement-text-g1",
       fixture::scotia_visa_statement(scotia_total), Alteration{R::kBlockTotal, 0, "0.00", "0.01"},
       "restated_figure_disagrees page=3;figure=block_total;printed=0.01;expected=0.00"},
      {"Scotiabank Visa: the interest block's cash advances line a cent off, its total printed",
       "scotia-visa-statement-text-g1", fixture::scotia_visa_statement(scotia_total),
       Alteration{R::kBlockLine, 1, "0.00", "0.01"},
       "restated_figure_disagrees page=3;figure=block_total;printed=0.00;expected=0.01"},
      // The spend report's categories: 95.00, 61.20, 148.75, 59.12 (a refund taken off) and 612.40.
      {"CIBC card: the spend report's Total a cent off", "cibc-card-statement-text-g1",
       fixture::cibc_card_statement(fixture::cibc_card_ledger()), Alteration{R::kBlockTotal, 0, "$976.47", "$976.48"},
       "restated_figure_disagrees page=3;figure=block_total;printed=976.48;expected=976.47"},
      {"CIBC card: a spend category a cent off", "cibc-card-statement-text-g1",
       fixture::cibc_card_statement(fixture::cibc_card_ledger()), Alteration{R::kBlockLine, 3, "$59.12", "$59.13"},
       "restated_figure_disagrees page=3;figure=block_total;printed=976.47;expected=976.48"},
      {"CIBC card: the spend report's Total with its sign turned", "cibc-card-statement-text-g1",
       fixture::cibc_card_statement(fixture::cibc_card_ledger()), Alteration{R::kBlockTotal, 0, "$976.47", "-$976.47"},
       "restated_figure_disagrees page=3;figure=block_total;printed=-976.47;expected=976.47"},
      {"TD Visa: card 2 without activity", "td-visa-statement-text-g1", fixture::td_visa_statement(td_idle),
       Alteration{R::kSectionNet, -1, "0.00", "0.01"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=0.01;expected=0.00"},
      {"CIBC card: no payments", "cibc-card-statement-text-g1",
       fixture::cibc_card_statement(cibc_without(fixture::CibcCardKind::kPayment)),
       Alteration{R::kSectionNet, 0, "$0.00", "$0.01"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=0.01;expected=0.00"},
      {"CIBC card: no charges, the spend report's Total over no category a cent off", "cibc-card-statement-text-g1",
       fixture::cibc_card_statement(cibc_no_charges), Alteration{R::kBlockTotal, 0, "$0.00", "$0.01"},
       "restated_figure_disagrees page=3;figure=block_total;printed=0.01;expected=0.00"},
      {"CIBC card: no interest", "cibc-card-statement-text-g1",
       fixture::cibc_card_statement(cibc_without(fixture::CibcCardKind::kInterest)),
       Alteration{R::kSectionNet, -1, "$0.00", "$0.01"},
       "section_subtotal_disagrees page=3;figure=section_subtotal;printed=0.01;expected=0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Judged genuine = judge(c.document);
    // A failure here is recorded and the case goes on, so the altered copy is reported too.
    EXPECT_EQ(genuine.verdict, "PASS") << genuine.findings;
    if (!c.alteration) continue;
    const Alteration& alteration = *c.alteration;
    std::vector<Drawn> found;
    // Reads the genuine document again with the named reader and keeps the places of the wanted
    // kind in the order the reader gives them.
    for (const Printing& printing : fixture::card_read(c.reader_id, c.document).printed) {
      if (printing.restates == alteration.restates) found.push_back(printing.at);
    }
    const int count = static_cast<int>(found.size());
    // A negative index is added to the count: with 9 found, -4 becomes 5. One that reaches too far
    // back stays negative and is refused by the next check, before the cast to an unsigned type
    // could make it huge.
    const int index = alteration.index < 0 ? count + alteration.index : alteration.index;
    ASSERT_TRUE(index >= 0 && index < count) << count << " printed";
    const Drawn& at = found[static_cast<std::size_t>(index)];
    ASSERT_EQ(at.text, alteration.text);
    const Judged altered = judge(fixture::with_text(c.document, at.page, at.item, alteration.altered));
    EXPECT_NE(altered.verdict, "PASS");
    // Losing the PASS is not enough: the finding must name this figure, its page and both amounts.
    // It is searched for within the text, so other findings may stand beside it.
    EXPECT_NE(altered.findings.find(c.finding), std::string::npos) << altered.findings;
  }
}

}  // namespace
}  // namespace cw::run
