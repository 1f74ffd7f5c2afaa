/*
 * Builds small statements from rows, printed counts and printed totals, then compares the result
 * of page_controls_check with the expected status, reason, control and detail. The check goes page
 * by page, debit side before credit side, and stops at the first box that is missing or disagrees.
 * A test that targets one side therefore has to complete whatever is walked before it, which is
 * what zero_box is for.
 */
#include "engine/checks/page_controls.h"

#include <gtest/gtest.h>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::test_reader;
using checks_test::ymd;

// Turns the check on; a reader from test_reader() without this flag gives NOT_APPLICABLE whatever
// the sheet holds.
const Reader kBoxes = test_reader({.page_controls = true});

// A complete, agreeing box for the side that has no rows.
void zero_box(StatementSheet& sheet, bool debit, int page) {
  // Count and total are both added because a side with no rows still needs at least its count:
  // without one the result is NOT_RUN, not PASS.
  sheet.add_count(debit ? "printed_debit_count" : "printed_credit_count", 0, page);
  sheet.add_control(debit ? "printed_debit_total" : "printed_credit_total", "0.00", page);
}

TEST(PageControls, LayoutWithoutBoxesIsNotApplicable) {
  StatementSheet sheet;
  // A printed count of 5 with no rows would disagree if it were compared, so this shows that the
  // layout is consulted first.
  sheet.add_count("printed_debit_count", 5, 1);
  EXPECT_EQ(page_controls_check(sheet.statement(), test_reader()),
            (CheckResult{.check_id = "page_controls", .status = "NOT_APPLICABLE", .reason = "not_declared_by_layout"}));
}

TEST(PageControls, NoTransactionPagesPasses) {
  StatementSheet sheet;
  EXPECT_EQ(page_controls_check(sheet.statement(), kBoxes),
            (CheckResult{.check_id = "page_controls", .status = "PASS"}));
}

TEST(PageControls, ZeroCountWithoutTotalIsInOrderOnlyWithoutRows) {
  StatementSheet empty_side;
  // No total is printed on either side. A count of 0 stands alone here because there are no rows
  // for a total to sum.
  empty_side.add_count("printed_debit_count", 0, 2);
  empty_side.add_count("printed_credit_count", 0, 2);
  EXPECT_EQ(page_controls_check(empty_side.statement(), kBoxes).status, "PASS");

  StatementSheet with_row;
  // The fourth argument puts the row on the debit side and the last one puts it on page 2, where
  // the count of 0 contradicts it.
  with_row.add_row("2026-01-01", ymd(2026, 1, 1), true, "4.00", std::nullopt, 2);
  with_row.add_count("printed_debit_count", 0, 2);
  zero_box(with_row, false, 2);
  // The detail gives the counted rows first and the printed count second, so 1/0 is one row
  // against a printed zero. With no printed total, the count is the control named and no amounts
  // are filled in.
  EXPECT_EQ(page_controls_check(with_row.statement(), kBoxes),
            (CheckResult{.check_id = "page_controls",
                         .status = "FAIL",
                         .reason = "page_control_disagrees_with_rows",
                         .control_id = "printed_debit_count",
                         .detail = "page=2;count=1/0"}));
}

TEST(PageControls, MissingFiguresNameTheCountFirst) {
  StatementSheet total_missing;
  // The credit side of page 3 is missing as well, but the debit total is named because the debit
  // side is looked at first.
  total_missing.add_count("printed_debit_count", 3, 3);
  EXPECT_EQ(page_controls_check(total_missing.statement(), kBoxes), (CheckResult{.check_id = "page_controls",
                                                                                 .status = "NOT_RUN",
                                                                                 .reason = "required_control_missing",
                                                                                 .control_id = "printed_debit_total",
                                                                                 .detail = "page=3"}));
  StatementSheet both_missing;
  both_missing.add_control("printed_debit_total", "1.00", 3);
  // Adding the control and then clearing it leaves page 3 to be walked with neither figure
  // present, so the result can show which of the two is named first.
  both_missing.statement().controls.clear();
  EXPECT_EQ(page_controls_check(both_missing.statement(), kBoxes).control_id, "printed_debit_count");
}

TEST(PageControls, CountDisagreesWhileTotalAgrees) {
  StatementSheet sheet;
  for (int day = 1; day <= 3; ++day)
    sheet.add_row("2026-01-0" + std::to_string(day), ymd(2026, 1, day), false, "100.00");
  // Without a complete debit box the check would stop there with NOT_RUN and never reach the
  // credit side.
  zero_box(sheet, true, 1);
  sheet.add_count("printed_credit_count", 2, 1);
  sheet.add_control("printed_credit_total", "300.00", 1);
  // The rows sum to 3 x 100.00 = 300.00, equal to the printed total, so only the count 3/2 fails.
  // Since a total is printed, it is the control named and both amounts are reported even though
  // they agree.
  EXPECT_EQ(page_controls_check(sheet.statement(), kBoxes), (CheckResult{.check_id = "page_controls",
                                                                         .status = "FAIL",
                                                                         .reason = "page_control_disagrees_with_rows",
                                                                         .control_id = "printed_credit_total",
                                                                         .printed = Decimal::from_text("300.00"),
                                                                         .computed = Decimal::from_text("300.00"),
                                                                         .detail = "page=1;count=3/2"}));
}

TEST(PageControls, FirstMissingBoxStopsTheWalk) {
  StatementSheet sheet;
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), true, "4.00", std::nullopt, 1);
  sheet.add_count("printed_debit_count", 1, 1);
  sheet.add_control("printed_debit_total", "4.00", 1);
  // Page 2 has no box at all, but page 1's credit side is reported first.
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "4.00", std::nullopt, 2);
  // Page 1 has no credit rows, yet its absent credit count is still a missing control.
  EXPECT_EQ(page_controls_check(sheet.statement(), kBoxes), (CheckResult{.check_id = "page_controls",
                                                                         .status = "NOT_RUN",
                                                                         .reason = "required_control_missing",
                                                                         .control_id = "printed_credit_count",
                                                                         .detail = "page=1"}));
}

TEST(PageControls, EveryPageInOrderPasses) {
  StatementSheet sheet;
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), true, "4.00", std::nullopt, 1);
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), false, "6.00", std::nullopt, 2);
  sheet.add_count("printed_debit_count", 1, 1);
  sheet.add_control("printed_debit_total", "4.00", 1);
  zero_box(sheet, false, 1);
  zero_box(sheet, true, 2);
  sheet.add_count("printed_credit_count", 1, 2);
  // Written with one decimal against a row of 6.00: amounts are compared by value, not by their
  // printed digits.
  sheet.add_control("printed_credit_total", "6.0", 2);
  // A box on a page that carries no transactions is not looked at here.
  sheet.add_count("printed_debit_count", 9, 7);
  // Set by hand after the boxes are added so that page 7 stays out of the walk; its count of 9
  // would otherwise disagree with zero rows.
  sheet.statement().transaction_pages = {1, 2};
  EXPECT_EQ(page_controls_check(sheet.statement(), kBoxes).status, "PASS");
}

}  // namespace
}  // namespace cw::statement_checks
