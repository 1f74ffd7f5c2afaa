#include "engine/checks/restated.h"

#include <gtest/gtest.h>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::ymd;

struct Printed {
  Restates restates;
  const char* amount;
  bool signed_print = false;
  int page = 1;
  // A section subtotal's rows.
  std::size_t first_row = 0;
  std::size_t end_row = 0;
  // The block it adds to, or whose lines add to it.
  const char* block = "";
  // A block total's lines, as printed.
  std::vector<const char*> column = {};
};

struct Case {
  const char* why;
  std::vector<Printed> printed;
  // Reason and detail of each finding, in order; empty: every printing agrees.
  std::vector<std::string> expected;
};

// Opening 1000.00, credits 250.00 and 100.00, debits 75.50 and 24.50; closing 1250.00.
StatementSheet statement_with(const std::vector<Printed>& printed) {
  StatementSheet sheet;
  sheet.add_control("opening_balance", "1000.00");
  sheet.add_row("2026-01-03", ymd(2026, 1, 3), false, "250.00");
  sheet.add_row("2026-01-04", ymd(2026, 1, 4), true, "75.50");
  sheet.add_row("2026-01-05", ymd(2026, 1, 5), false, "100.00");
  sheet.add_row("2026-01-06", ymd(2026, 1, 6), true, "24.50");
  sheet.add_control("closing_balance", "1250.00");
  sheet.add_control("printed_debit_total", "100.00");
  ParsedStatement& statement = sheet.statement();
  for (const Printed& figure : printed) {
    const Word word = sheet.line_word(figure.amount, figure.page);
    std::vector<MoneyValue> column;
    for (const char* line : figure.column) {
      column.push_back(MoneyValue::make(
          {.value = Decimal::from_text(line), .words = {sheet.line_word(line, figure.page)}, .rule = "money.t"}));
    }
    statement.restated.push_back(RestatedFigure{
        .restates = figure.restates,
        .value = MoneyValue::make({.value = Decimal::from_text(figure.amount), .words = {word}, .rule = "money.t"}),
        .signed_print = figure.signed_print,
        .first_row = figure.first_row,
        .end_row = figure.end_row,
        .block = figure.block,
        .column = column});
  }
  return sheet;
}

TEST(RestatedFigures, EveryPrintingHeldAgainstWhatItRestates) {
  using R = Restates;
  const std::vector<Case> cases = {
      {"every printing agrees",
       {{R::kClosingBalance, "1250.00"}, {R::kOpeningBalance, "1000.00"}, {R::kDebitTotal, "100.00"}},
       {}},
      {"a stub's closing a cent off",
       {{R::kClosingBalance, "1250.00"}, {R::kClosingBalance, "1250.01", false, 2}},
       {"restated_figure_disagrees page=2;figure=closing_balance;printed=1250.01;expected=1250.00"}},
      // A balance printed without a sign of its own agrees in size.
      {"an unsigned negative printing", {{R::kClosingBalance, "-1250.00"}}, {}},
      // Compared in size, the expected figure is given in the printed one's sign.
      {"an unsigned negative printing a cent off",
       {{R::kClosingBalance, "-1250.01"}},
       {"restated_figure_disagrees page=1;figure=closing_balance;printed=-1250.01;expected=-1250.00"}},
      {"a balance printed with the other sign",
       {{R::kClosingBalance, "-1250.00", true}},
       {"restated_figure_disagrees page=1;figure=closing_balance;printed=-1250.00;expected=1250.00"}},
      // A total's minus names its side, not its size.
      {"a total printed with a minus", {{R::kDebitTotal, "-100.00", true}}, {}},
      // Not bound: held against its side's rows.
      {"an unbound credit total off",
       {{R::kCreditTotal, "350.01"}},
       {"restated_figure_disagrees page=1;figure=printed_credit_total;printed=350.01;expected=350.00"}},
      {"an unbound credit total that agrees", {{R::kCreditTotal, "350.00"}}, {}},
      {"a summary whose charges less credits are the rows'",
       {{R::kDebitPart, "90.00"}, {R::kDebitPart, "10.00"}, {R::kCreditPart, "-350.00", true}},
       {}},
      {"one summary component a cent off",
       {{R::kDebitPart, "90.01"}, {R::kDebitPart, "10.00"}, {R::kCreditPart, "350.00"}},
       {"summary_components_disagree page=1;figure=summary_components;printed=-249.99;expected=-250.00"}},
      // Compared in size, the rows' net is given in the printed figure's sign.
      {"the components' charges a cent more than the rows'",
       {{R::kDebitPart, "340.01"}, {R::kCreditPart, "100.00"}},
       {"summary_components_disagree page=1;figure=summary_components;printed=240.01;expected=250.00"}},
      {"section subtotals of the first two rows and the last two",
       {{R::kSectionNet, "174.50", false, 1, 0, 2}, {R::kSectionNet, "-75.50", true, 1, 2, 4},
        {R::kSectionDebits, "24.50", false, 1, 2, 4}, {R::kSectionCredits, "100.00", false, 1, 2, 4}},
       {}},
      {"a section subtotal a cent off",
       {{R::kSectionNet, "174.51", false, 3, 0, 2}},
       {"section_subtotal_disagrees page=3;figure=section_subtotal;printed=174.51;expected=174.50"}},
      // Interest by balance type: its lines add to its total, whatever the rows hold.
      {"a block's lines and its total",
       {{R::kBlockLine, "12.30", false, 1, 0, 0, "interest"}, {R::kBlockLine, "0.00", false, 1, 0, 0, "interest"},
        {R::kBlockTotal, "12.30", false, 1, 0, 0, "interest"}},
       {}},
      {"a block's line a cent off",
       {{R::kBlockLine, "12.31", false, 1, 0, 0, "interest"}, {R::kBlockLine, "0.00", false, 1, 0, 0, "interest"},
        {R::kBlockTotal, "12.30", false, 2, 0, 0, "interest"}},
       {"restated_figure_disagrees page=2;figure=block_total;printed=12.30;expected=12.31"}},
      // A summary's line that repeats the block's total is held as one.
      {"a summary line naming the block, a cent off",
       {{R::kClosingBalance, "1250.01", false, 1, 0, 0, "interest"}, {R::kBlockLine, "0.00", false, 3, 0, 0, "interest"}},
       {"restated_figure_disagrees page=1;figure=closing_balance;printed=1250.01;expected=1250.00",
        "restated_figure_disagrees page=1;figure=block_total;printed=1250.01;expected=0.00"}},
      {"a block's total with its minus turned",
       {{R::kBlockLine, "-5.00", true, 1, 0, 0, "spend"}, {R::kBlockLine, "20.00", false, 1, 0, 0, "spend"},
        {R::kBlockTotal, "-15.00", true, 1, 0, 0, "spend"}},
       {"restated_figure_disagrees page=1;figure=block_total;printed=-15.00;expected=15.00"}},
      // Lines and total print in one convention: a credit line's minus is the total's.
      {"a block's total printed without the minus its lines add to",
       {{R::kBlockLine, "-5.00", true, 1, 0, 0, "spend"}, {R::kBlockTotal, "5.00", false, 1, 0, 0, "spend"}},
       {"restated_figure_disagrees page=1;figure=block_total;printed=5.00;expected=-5.00"}},
      {"a block's line with its sign turned", {{R::kBlockLine, "-7.20", true, 1, 0, 0, "interest"},
        {R::kBlockTotal, "7.20", false, 1, 0, 0, "interest"}},
       {"restated_figure_disagrees page=1;figure=block_total;printed=7.20;expected=-7.20"}},
      // Two blocks are summed apart; a total whose block printed no line adds nothing.
      {"two blocks and a total without lines",
       {{R::kBlockLine, "7.00", false, 1, 0, 0, "interest"}, {R::kBlockLine, "9.00", false, 1, 0, 0, "spend"},
        {R::kBlockTotal, "9.00", false, 1, 0, 0, "spend"}, {R::kBlockTotal, "7.00", false, 1, 0, 0, "interest"},
        {R::kBlockTotal, "0.01", false, 1, 0, 0, "fees"}},
       {"restated_figure_disagrees page=1;figure=block_total;printed=0.01;expected=0.00"}},
      {"a nil total over no lines", {{R::kBlockTotal, "0.00", false, 1, 0, 0, "spend"}}, {}},
      // A summary's line naming a block that is not printed is no total of it.
      {"a summary line naming a block of no line", {{R::kClosingBalance, "1250.00", false, 1, 0, 0, "interest"}}, {}},
      // No row prints a sign: one side's rows add up to a positive figure.
      {"one side's subtotal with a minus none of its rows prints",
       {{R::kSectionDebits, "-24.50", true, 1, 2, 4}},
       {"section_subtotal_disagrees page=1;figure=section_debit_subtotal;printed=-24.50;expected=24.50"}},
      // A block's total adds its lines as printed, signs and all.
      {"a block total of its lines", {{R::kColumnTotal, "-12.50", true, 2, 0, 0, "", {"-20.00", "7.50"}}}, {}},
      {"a block total a cent off",
       {{R::kColumnTotal, "-12.51", true, 2, 0, 0, "", {"-20.00", "7.50"}}},
       {"summary_components_disagree page=2;figure=column_total;printed=-12.51;expected=-12.50"}},
      {"a block total printed without its minus",
       {{R::kColumnTotal, "12.50", false, 2, 0, 0, "", {"-20.00", "7.50"}}},
       {"summary_components_disagree page=2;figure=column_total;printed=12.50;expected=-12.50"}},
      // A cheque's caption repeats the second row.
      {"a row's amount printed again", {{R::kRowAmount, "75.50", false, 3, 1, 2}}, {}},
      {"a row's amount printed again a cent off",
       {{R::kRowAmount, "75.51", false, 3, 1, 2}},
       {"restated_figure_disagrees page=3;figure=row_amount;printed=75.51;expected=75.50"}},
      {"a row's amount printed again with a minus its row does not print",
       {{R::kRowAmount, "-75.50", true, 3, 1, 2}},
       {"restated_figure_disagrees page=3;figure=row_amount;printed=-75.50;expected=75.50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StatementSheet sheet = statement_with(c.printed);
    std::vector<std::string> found;
    for (const Finding& finding : restated_findings(sheet.statement())) {
      EXPECT_EQ(finding.check_id, "restated_figures");
      found.push_back(finding.reason + " " + finding.detail.value_or(""));
    }
    EXPECT_EQ(found, c.expected);
  }
}

// A card's rows print their signs: a charge plain, a payment with its minus. Each
// subtotal is the sum of its rows as printed, so a sign turned is caught like a cent.
TEST(RestatedFigures, SectionSubtotalsHeldInTheStatementsOwnSigns) {
  using R = Restates;
  const std::vector<Case> cases = {
      {"a charge, a payment and a charge, net as printed", {{R::kSectionNet, "100.00", false, 1, 0, 3}}, {}},
      {"the net with its sign turned",
       {{R::kSectionNet, "-100.00", true, 1, 0, 3}},
       {"section_subtotal_disagrees page=1;figure=section_subtotal;printed=-100.00;expected=100.00"}},
      {"the net a cent off",
       {{R::kSectionNet, "100.01", false, 1, 0, 3}},
       {"section_subtotal_disagrees page=1;figure=section_subtotal;printed=100.01;expected=100.00"}},
      {"the payments' subtotal with its minus", {{R::kSectionDebits, "-50.00", true, 1, 0, 3}}, {}},
      {"the payments' subtotal with its minus dropped",
       {{R::kSectionDebits, "50.00", false, 1, 0, 3}},
       {"section_subtotal_disagrees page=1;figure=section_debit_subtotal;printed=50.00;expected=-50.00"}},
      {"a single payment's section printed as a charge",
       {{R::kSectionNet, "50.00", false, 1, 1, 2}},
       {"section_subtotal_disagrees page=1;figure=section_subtotal;printed=50.00;expected=-50.00"}},
      // A section that printed no row: zero, wherever it stands.
      {"an empty section's zero", {{R::kSectionNet, "0.00", false, 1, 3, 3}}, {}},
      {"an empty section's subtotal a cent off",
       {{R::kSectionNet, "0.01", false, 1, 0, 0}},
       {"section_subtotal_disagrees page=1;figure=section_subtotal;printed=0.01;expected=0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StatementSheet sheet;
    sheet.add_row("2026-01-03", ymd(2026, 1, 3), false, "120.00");
    sheet.add_row("2026-01-04", ymd(2026, 1, 4), true, "-50.00");
    sheet.add_row("2026-01-05", ymd(2026, 1, 5), false, "30.00");
    for (const Printed& figure : c.printed) {
      const Word word = sheet.line_word(figure.amount, figure.page);
      sheet.statement().restated.push_back(RestatedFigure{
          .restates = figure.restates,
          .value = MoneyValue::make({.value = Decimal::from_text(figure.amount), .words = {word}, .rule = "money.t"}),
          .signed_print = figure.signed_print,
          .first_row = figure.first_row,
          .end_row = figure.end_row});
    }
    std::vector<std::string> found;
    for (const Finding& finding : restated_findings(sheet.statement())) {
      found.push_back(finding.reason + " " + finding.detail.value_or(""));
    }
    EXPECT_EQ(found, c.expected);
  }
}

}  // namespace
}  // namespace cw::statement_checks
