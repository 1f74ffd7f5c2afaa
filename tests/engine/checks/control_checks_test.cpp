/*
 * Compares the balances, counts and totals printed on a statement with what its rows add up to.
 * The tests fill a StatementSheet with rows and control boxes, pass its statement and a reader to
 * value_check, counts_check, total_check or the combined checks, and inspect the returned
 * CheckResult. The reader's required list decides whether an absent count or total ends as NOT_RUN
 * or NOT_APPLICABLE; an absent balance is NOT_RUN even under the default reader. The last tests
 * fix the order of the combined results and separate a statement with no boxes from one with only
 * per-page boxes.
 */
#include "engine/checks/control_checks.h"

#include <gtest/gtest.h>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::test_reader;
using checks_test::ymd;

// Opening 1000.00, credits 250.00 and 100.00, one debit of 75.50.
StatementSheet printed_statement(const std::string& closing) {
  // The bool given to add_row picks the side: true is a debit, false a credit. The computed
  // closing is 1000.00 + 250.00 + 100.00 - 75.50 = 1274.50, so only that closing figure agrees.
  StatementSheet sheet;
  sheet.add_control("opening_balance", "1000.00");
  sheet.add_row("2026-01-03", ymd(2026, 1, 3), false, "250.00");
  sheet.add_row("2026-01-04", ymd(2026, 1, 4), false, "100.00");
  sheet.add_row("2026-01-05", ymd(2026, 1, 5), true, "75.50");
  sheet.add_control("closing_balance", closing);
  return sheet;
}

TEST(ValueCheck, ClosingThatAgreesPasses) {
  StatementSheet sheet = printed_statement("1274.50");
  const CheckResult result = value_check(sheet.statement(), test_reader());
  EXPECT_EQ(result.status, "PASS");
  // A pass has no reason but still fills printed and computed, which the dereferences below depend
  // on.
  EXPECT_EQ(result.reason, std::nullopt);
  EXPECT_EQ(result.printed->to_string(), "1274.50");
  EXPECT_EQ(result.computed->to_string(), "1274.50");
}

TEST(ValueCheck, ClosingOneDollarOffFails) {
  StatementSheet sheet = printed_statement("1275.50");
  const CheckResult result = value_check(sheet.statement(), test_reader());
  EXPECT_EQ(result.status, "FAIL");
  EXPECT_EQ(result.reason, "value_disagrees_with_printed_closing");
  EXPECT_EQ(result.printed->to_string(), "1275.50");
  EXPECT_EQ(result.computed->to_string(), "1274.50");
  // Disagreeing balances name no control, unlike a failing total_check, which puts the compared
  // total in control_id.
  EXPECT_EQ(result.control_id, std::nullopt);
  EXPECT_EQ(result.detail, std::nullopt);
}

// With no rows the computed closing is just the opening figure, so the two balances must match by
// number and not by text.
TEST(ValueCheck, PrintedScaleDoesNotMatter) {
  // 100.0 printed and 100.00 computed are one figure.
  StatementSheet sheet;
  sheet.add_control("opening_balance", "100.0");
  sheet.add_control("closing_balance", "100.00");
  EXPECT_EQ(value_check(sheet.statement(), test_reader()).status, "PASS");
}

TEST(ValueCheck, MissingBalancesAreNotRunWhateverTheRoles) {
  StatementSheet no_opening;
  no_opening.add_control("closing_balance", "10.00");
  // Under this same default reader an absent count is NOT_APPLICABLE, so the NOT_RUN here does not
  // come from the reader's roles.
  EXPECT_EQ(value_check(no_opening.statement(), test_reader()), (CheckResult{.check_id = "value",
                                                                             .status = "NOT_RUN",
                                                                             .reason = "required_control_missing",
                                                                             .control_id = "opening_balance"}));
  StatementSheet no_closing;
  no_closing.add_control("opening_balance", "10.00");
  EXPECT_EQ(value_check(no_closing.statement(), test_reader()).control_id, "closing_balance");
}

TEST(CountsCheck, DisagreementReadsCountReadFirst) {
  StatementSheet sheet;
  // The day is glued on as one digit, so these loops print valid dates only up to day 9.
  for (int day = 1; day <= 3; ++day) sheet.add_row("2026-01-0" + std::to_string(day), ymd(2026, 1, day), true, "1.00");
  for (int day = 4; day <= 5; ++day) sheet.add_row("2026-01-0" + std::to_string(day), ymd(2026, 1, day), false, "1.00");
  sheet.add_count("printed_debit_count", 4);
  sheet.add_count("printed_credit_count", 2);
  const CheckResult result = counts_check(sheet.statement(), test_reader());
  EXPECT_EQ(result.status, "FAIL");
  EXPECT_EQ(result.reason, "counts_disagree_with_rows_read");
  // Each pair is rows read, then the printed count: three debits against four. The figures below
  // are sums over both sides, 4 + 2 = 6 printed and 3 + 2 = 5 read.
  EXPECT_EQ(result.detail, "debits=3/4;credits=2/2");
  EXPECT_EQ(result.printed->to_string(), "6");
  EXPECT_EQ(result.computed->to_string(), "5");
  EXPECT_EQ(result.control_id, std::nullopt);
}

// One debit and three credits are read while the boxes say three and one. Both sums are 4, so
// comparing sums alone would pass; each side has to be compared on its own.
TEST(CountsCheck, SidesExchangedFailWithEqualSums) {
  StatementSheet sheet;
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), true, "1.00");
  for (int day = 2; day <= 4; ++day) sheet.add_row("2026-01-0" + std::to_string(day), ymd(2026, 1, day), false, "1.00");
  sheet.add_count("printed_debit_count", 3);
  sheet.add_count("printed_credit_count", 1);
  const CheckResult result = counts_check(sheet.statement(), test_reader());
  EXPECT_EQ(result.status, "FAIL");
  EXPECT_EQ(result.detail, "debits=1/3;credits=3/1");
  EXPECT_EQ(*result.printed, *result.computed);
}

// A printed zero is a count to compare, not an absent one, and it is reported as "0" without
// decimal places.
TEST(CountsCheck, NoRowsAndZeroCountsPass) {
  StatementSheet sheet;
  sheet.add_count("printed_debit_count", 0);
  sheet.add_count("printed_credit_count", 0);
  const CheckResult result = counts_check(sheet.statement(), test_reader());
  EXPECT_EQ(result.status, "PASS");
  EXPECT_EQ(result.printed->to_string(), "0");
  EXPECT_EQ(result.computed->to_string(), "0");
}

TEST(CountsCheck, StopsAtTheMissingDebitCount) {
  StatementSheet sheet;
  sheet.add_count("printed_credit_count", 2);
  // The credit count is never compared once the debit count is missing.
  const CheckResult conditional = counts_check(sheet.statement(), test_reader());
  // A credit count of 2 against no rows would disagree if it were compared. Matching the whole
  // result also shows that no figures or detail are filled in.
  EXPECT_EQ(conditional, (CheckResult{.check_id = "counts",
                                      .status = "NOT_APPLICABLE",
                                      .reason = "not_present_on_statement",
                                      .control_id = "printed_debit_count"}));
  StatementSheet credit_missing;
  credit_missing.add_count("printed_debit_count", 0);
  // The debit count is present and agrees at zero, so the check goes on to the absent credit
  // count, which this reader requires.
  const CheckResult required =
      counts_check(credit_missing.statement(), test_reader({.required = {ControlId::kCreditCount}}));
  EXPECT_EQ(required.status, "NOT_RUN");
  EXPECT_EQ(required.reason, "required_control_missing");
  EXPECT_EQ(required.control_id, "printed_credit_count");
}

TEST(TotalCheck, ComparesThePrintedTotalWithItsSide) {
  StatementSheet sheet;
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), true, "75.05");
  sheet.add_control("printed_debit_total", "75.50");
  const CheckResult result = total_check(sheet.statement(), test_reader(), "printed_debit_total");
  // The check id is the control's name behind a prefix, which keeps the debit and credit totals
  // apart in one result list.
  EXPECT_EQ(result.check_id, "control_check:printed_debit_total");
  EXPECT_EQ(result.status, "FAIL");
  EXPECT_EQ(result.reason, "control_disagrees_with_rows");
  EXPECT_EQ(result.control_id, "printed_debit_total");
  EXPECT_EQ(result.printed->to_string(), "75.50");
  EXPECT_EQ(result.computed->to_string(), "75.05");
}

TEST(TotalCheck, MissingTotalFollowsTheRole) {
  StatementSheet sheet;
  const CheckResult required =
      total_check(sheet.statement(), test_reader({.required = {ControlId::kTotalCredits}}), "printed_credit_total");
  EXPECT_EQ(required, (CheckResult{.check_id = "control_check:printed_credit_total",
                                   .status = "NOT_RUN",
                                   .reason = "required_control_missing",
                                   .control_id = "printed_credit_total"}));
  // Same empty sheet, different reader: without the required entry the absent total no longer
  // counts as a check that could not run.
  EXPECT_EQ(total_check(sheet.statement(), test_reader(), "printed_credit_total").status, "NOT_APPLICABLE");
}

TEST(TotalCheck, OnlyTheStatementControlIsCompared) {
  StatementSheet sheet;
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), false, "5.00");
  // The trailing 1 ties this box to page 1, while the next one belongs to the statement as a
  // whole. The page box comes first, so a lookup by name alone would find 9.99 and fail against
  // the 5.00 row.
  sheet.add_control("printed_credit_total", "9.99", 1);
  sheet.add_control("printed_credit_total", "5.00");
  EXPECT_EQ(total_check(sheet.statement(), test_reader(), "printed_credit_total").status, "PASS");
}

TEST(Checks, NoControlsAtAllGivesSixNotRun) {
  StatementSheet sheet;
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), false, "5.00");
  const std::vector<CheckResult> results = checks(sheet.statement(), test_reader());
  const std::vector<std::string> ids = {
      "value",           "counts",       "control_check:printed_debit_total", "control_check:printed_credit_total",
      "running_balance", "page_controls"};
  ASSERT_EQ(results.size(), 6u);
  for (std::size_t index = 0; index < ids.size(); ++index) {
    // Without a single box the checks share one reason and none names a missing control, yet all
    // six ids are still reported in order.
    EXPECT_EQ(results[index],
              (CheckResult{.check_id = ids[index], .status = "NOT_RUN", .reason = "no_printed_controls"}));
  }
}

TEST(Checks, EveryCheckReportedEvenWhenTheValueCheckFails) {
  // The counts match the rows and the totals are 75.50 and 250.00 + 100.00 = 350.00, so the wrong
  // closing is the only disagreement and must not stop the later checks.
  StatementSheet sheet = printed_statement("1275.50");
  sheet.add_count("printed_debit_count", 1);
  sheet.add_count("printed_credit_count", 2);
  sheet.add_control("printed_debit_total", "75.50");
  sheet.add_control("printed_credit_total", "350.00");
  const std::vector<CheckResult> results = checks(sheet.statement(), test_reader());
  ASSERT_EQ(results.size(), 6u);
  EXPECT_EQ(results[0].status, "FAIL");
  EXPECT_EQ(results[1].status, "PASS");
  EXPECT_EQ(results[2].status, "PASS");
  EXPECT_EQ(results[3].status, "PASS");
  // The rows were added without running balances, so there is nothing for this check to follow.
  EXPECT_EQ(results[4].reason, "no_printed_balances");
  EXPECT_EQ(results[5].reason, "not_declared_by_layout");
}

TEST(Checks, OnlyPerPageBoxesIsNotAStatementWithoutControls) {
  StatementSheet sheet;
  // The page-1 box does not serve as a statement control, but its presence is enough to avoid the
  // no_printed_controls shortcut. The value check therefore runs and names the opening balance.
  sheet.add_count("printed_debit_count", 0, 1);
  const std::vector<CheckResult> results = checks(sheet.statement(), test_reader());
  EXPECT_EQ(results[0].reason, "required_control_missing");
  EXPECT_EQ(results[0].control_id, "opening_balance");
}

}  // namespace
}  // namespace cw::statement_checks
