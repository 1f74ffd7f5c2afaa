/*
 * Exercises the helpers that add up one side's rows, turn an absent control into a result and
 * convert a control's value to a decimal. Figures are compared through to_string, so their number
 * of decimal places is tested along with their value.
 */
#include "engine/checks/control_helpers.h"

#include <gtest/gtest.h>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::ymd;

TEST(Sum, StartsFromTwoPlacesAndKeepsOneSide) {
  StatementSheet sheet;
  // A side without rows still gives two decimal places. Below, the credits make 10.5 + 2.25 =
  // 12.75 and leave the debit sum untouched.
  EXPECT_EQ(sum(sheet.statement().rows, true).to_string(), "0.00");
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), false, "10.5");
  sheet.add_row("2026-01-03", ymd(2026, 1, 3), false, "2.25");
  EXPECT_EQ(sum(sheet.statement().rows, false).to_string(), "12.75");
  EXPECT_EQ(sum(sheet.statement().rows, true).to_string(), "0.00");
}

TEST(Sum, OneDecimalGainsASecond) {
  StatementSheet sheet;
  // Adding 1.5 to a start of 0.00 keeps the wider scale, which gives 1.50.
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "1.5");
  EXPECT_EQ(sum(sheet.statement().rows, true).to_string(), "1.50");
}

TEST(Missing, RequiredIsNotRunConditionalIsNotApplicable) {
  const Reader requiring = checks_test::test_reader({.required = {ControlId::kDebitCount}});
  const Reader lenient = checks_test::test_reader();
  EXPECT_EQ(missing("counts", "printed_debit_count", requiring), (CheckResult{.check_id = "counts",
                                                                              .status = "NOT_RUN",
                                                                              .reason = "required_control_missing",
                                                                              .control_id = "printed_debit_count"}));
  EXPECT_EQ(missing("counts", "printed_debit_count", lenient), (CheckResult{.check_id = "counts",
                                                                            .status = "NOT_APPLICABLE",
                                                                            .reason = "not_present_on_statement",
                                                                            .control_id = "printed_debit_count"}));
  // An id that matches no required control counts as conditional, so a misspelt id raises no error
  // here.
  EXPECT_EQ(missing("counts", "no_such_control", requiring).status, "NOT_APPLICABLE");
}

TEST(DecimalOfControl, CountIsWholeMoneyKeepsItsScale) {
  StatementSheet sheet;
  // Either kind of control value converts, and a count gains no decimal places.
  EXPECT_EQ(decimal(sheet.add_count("printed_debit_count", 7)).to_string(), "7");
  EXPECT_EQ(decimal(sheet.add_control("closing_balance", "1234.50")).to_string(), "1234.50");
}

}  // namespace
}  // namespace cw::statement_checks
