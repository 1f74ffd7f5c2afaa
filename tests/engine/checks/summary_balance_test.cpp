// A summary box's own arithmetic: each balance it prints after its components is the
// previous balance with every component printed above it.
#include <gtest/gtest.h>

#include "engine/checks/restated.h"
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
  bool adds_as_printed = false;
};

// Opening 1000.00; rows: charges 250.00 and 100.00, payments 75.50 and 24.50; closing
// 1250.00. Its box: payments 100.00, purchases 340.00, sub-total 1240.00, interest
// 10.00, new balance 1250.00.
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
    statement.restated.push_back(RestatedFigure{
        .restates = figure.restates,
        .value = MoneyValue::make({.value = Decimal::from_text(figure.amount), .words = {word}, .rule = "money.t"}),
        .signed_print = figure.signed_print,
        .adds_as_printed = figure.adds_as_printed});
  }
  return sheet;
}

TEST(SummaryBalance, EachBoxBalanceIsThePreviousBalanceWithTheComponentsAboveIt) {
  using R = Restates;
  struct Case {
    const char* why;
    std::vector<Printed> printed;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a box whose sub-total and new balance add up",
       {{R::kCreditPart, "100.00"}, {R::kDebitPart, "340.00"}, {R::kSummaryBalance, "1240.00"},
        {R::kDebitPart, "10.00"}, {R::kSummaryBalance, "1250.00"}},
       {}},
      // Held against the running figure: the new balance under it still agrees.
      {"a sub-total a cent off",
       {{R::kCreditPart, "100.00"}, {R::kDebitPart, "340.00"}, {R::kSummaryBalance, "1240.01"},
        {R::kDebitPart, "10.00"}, {R::kSummaryBalance, "1250.00"}},
       {"summary_components_disagree page=1;figure=summary_balance;printed=1240.01;expected=1240.00"}},
      // The components together keep their size; the box's arithmetic does not.
      {"a charge printed with its sign turned",
       {{R::kCreditPart, "100.00"}, {R::kDebitPart, "-340.00", true}, {R::kSummaryBalance, "1240.00"},
        {R::kDebitPart, "10.00"}, {R::kSummaryBalance, "1250.00"}},
       {"summary_components_disagree page=1;figure=summary_balance;printed=1240.00;expected=560.00",
        "summary_components_disagree page=1;figure=summary_balance;printed=1250.00;expected=570.00"}},
      {"a credit printed with its sign turned",
       {{R::kCreditPart, "-100.00", true}, {R::kDebitPart, "340.00"}, {R::kSummaryBalance, "1240.00"},
        {R::kDebitPart, "10.00"}, {R::kSummaryBalance, "1250.00"}},
       {"summary_components_disagree page=1;figure=summary_balance;printed=1240.00;expected=1440.00",
        "summary_components_disagree page=1;figure=summary_balance;printed=1250.00;expected=1450.00"}},
      {"interest after the sub-total a cent off",
       {{R::kCreditPart, "100.00"}, {R::kDebitPart, "340.00"}, {R::kSummaryBalance, "1240.00"},
        {R::kDebitPart, "10.01"}, {R::kSummaryBalance, "1250.00"}},
       {"summary_components_disagree page=1;figure=summary_components;printed=250.01;expected=250.00",
        "summary_components_disagree page=1;figure=summary_balance;printed=1250.00;expected=1250.01"}},
      {"a credit sub-total printed with its minus",
       {{R::kCreditPart, "1590.00"}, {R::kDebitPart, "277.55"}, {R::kSummaryBalance, "-312.45", true},
        {R::kDebitPart, "1562.45"}, {R::kSummaryBalance, "1250.00"}},
       {}},
      {"a credit sub-total printed without its minus",
       {{R::kCreditPart, "1590.00"}, {R::kDebitPart, "277.55"}, {R::kSummaryBalance, "312.45"},
        {R::kDebitPart, "1562.45"}, {R::kSummaryBalance, "1250.00"}},
       {"summary_components_disagree page=1;figure=summary_balance;printed=312.45;expected=-312.45"}},
      // A box printing each component with the sign it adds with: its payments with
      // their minus, its charges plain, on whichever side the layout reads them.
      {"a box of signed components that adds up",
       {{R::kDebitPart, "-100.00", true, 1, true}, {R::kCreditPart, "340.00", false, 1, true},
        {R::kSummaryBalance, "1240.00"}, {R::kCreditPart, "10.00", false, 1, true}, {R::kSummaryBalance, "1250.00"}},
       {}},
      {"a box of signed components whose payments lost their minus",
       {{R::kDebitPart, "100.00", false, 1, true}, {R::kCreditPart, "340.00", false, 1, true},
        {R::kSummaryBalance, "1240.00"}, {R::kCreditPart, "10.00", false, 1, true}, {R::kSummaryBalance, "1250.00"}},
       {"summary_components_disagree page=1;figure=summary_balance;printed=1240.00;expected=1440.00",
        "summary_components_disagree page=1;figure=summary_balance;printed=1250.00;expected=1450.00"}},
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

}  // namespace
}  // namespace cw::statement_checks
