#include "engine/checks/running_balance.h"

#include <gtest/gtest.h>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::ymd;

std::vector<std::string> texts(const std::vector<Decimal>& values) {
  std::vector<std::string> result;
  for (const Decimal& value : values) result.push_back(value.to_string());
  return result;
}

TEST(RunningBalance, NoPrintedBalancesIsNotApplicableEvenWithoutOpening) {
  StatementSheet sheet;
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), false, "5.00");
  EXPECT_EQ(running_balance_check(sheet.statement()),
            (CheckResult{.check_id = "running_balance", .status = "NOT_APPLICABLE", .reason = "no_printed_balances"}));
  EXPECT_TRUE(balance_from_rows(sheet.statement()).empty());
}

TEST(RunningBalance, PerPageOpeningIsNoStatementOpening) {
  StatementSheet sheet;
  sheet.add_control("opening_balance", "100.00", 1);
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), false, "5.00", "105.00");
  EXPECT_EQ(running_balance_check(sheet.statement()), (CheckResult{.check_id = "running_balance",
                                                                   .status = "NOT_RUN",
                                                                   .reason = "required_control_missing",
                                                                   .control_id = "opening_balance"}));
  EXPECT_TRUE(balance_from_rows(sheet.statement()).empty());
}

TEST(RunningBalance, RowsWithoutBalancesStillMoveTheWalk) {
  StatementSheet sheet;
  sheet.add_control("opening_balance", "100.00");
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), false, "10.00", "110.00");
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "5.00");
  sheet.add_row("2026-01-03", ymd(2026, 1, 3), true, "20.00", "85.00");
  EXPECT_EQ(running_balance_check(sheet.statement()), (CheckResult{.check_id = "running_balance", .status = "PASS"}));
  EXPECT_EQ(texts(balance_from_rows(sheet.statement())), (std::vector<std::string>{"110.00", "105.00", "85.00"}));
}

struct DisagreementCase {
  const char* why;
  bool debit;
  const char* amount;
  const char* printed;
  const char* reason;
  const char* computed;
};

constexpr DisagreementCase kDisagreements[] = {
    {"moved by the amount the other way", true, "25.00", "125.00", "direction_disagrees_with_balance", "75.00"},
    {"a cent off", true, "25.00", "76.00", "running_balance_disagrees", "75.00"},
    {"a credit read as a debit the other way", false, "25.00", "75.00", "direction_disagrees_with_balance", "125.00"},
    {"a zero amount is never a direction", true, "0.00", "99.00", "running_balance_disagrees", "100.00"},
};

TEST(RunningBalance, FirstDisagreementNamesTheRow) {
  for (const DisagreementCase& entry : kDisagreements) {
    SCOPED_TRACE(entry.why);
    StatementSheet sheet;
    sheet.add_control("opening_balance", "100.00");
    sheet.add_row("2026-01-01", ymd(2026, 1, 1), entry.debit, entry.amount, std::string(entry.printed));
    sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "1.00", "1.00");
    const CheckResult result = running_balance_check(sheet.statement());
    EXPECT_EQ(result.status, "FAIL");
    EXPECT_EQ(result.reason, entry.reason);
    EXPECT_EQ(result.printed->to_string(), entry.printed);
    EXPECT_EQ(result.computed->to_string(), entry.computed);
    EXPECT_EQ(result.detail, "row=0;page=1");
    EXPECT_EQ(result.control_id, std::nullopt);
  }
}

TEST(RunningBalance, DirectionComparedWithTheLastAgreeingBalance) {
  StatementSheet sheet;
  sheet.add_control("opening_balance", "100.00");
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), false, "10.00", "110.00");
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "5.00");
  // 110.00 + 25.00: the debit moved the printed balance up by its amount.
  sheet.add_row("2026-01-03", ymd(2026, 1, 3), true, "25.00", "135.00");
  const CheckResult result = running_balance_check(sheet.statement());
  EXPECT_EQ(result.reason, "direction_disagrees_with_balance");
  EXPECT_EQ(result.detail, "row=2;page=1");
  EXPECT_EQ(result.computed->to_string(), "80.00");
}

TEST(RunningBalance, BalanceBroughtForwardIsComparedOnEnteringThePage) {
  StatementSheet sheet;
  sheet.add_control("opening_balance", "500.00");
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), true, "15.00", "485.00", 1);
  sheet.add_control("opening_balance", "480.00", 2);
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "999.00", "1.00", 2);
  EXPECT_EQ(running_balance_check(sheet.statement()), (CheckResult{.check_id = "running_balance",
                                                                   .status = "FAIL",
                                                                   .reason = "page_balance_forward_disagrees",
                                                                   .control_id = "opening_balance",
                                                                   .printed = Decimal::from_text("480.00"),
                                                                   .computed = Decimal::from_text("485.00"),
                                                                   .detail = "page=2"}));
}

TEST(RunningBalance, FirstPageForwardIsComparedWithTheOpening) {
  StatementSheet sheet;
  sheet.add_control("opening_balance", "500.00");
  sheet.add_control("opening_balance", "400.00", 1);
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), true, "15.00", "485.00", 1);
  EXPECT_EQ(running_balance_check(sheet.statement()).detail, "page=1");
}

TEST(RunningBalance, APageWithoutRowsHoldsItsForwardToTheRowsBeforeIt) {
  struct Case {
    const char* why;
    // The forward printed on page 3, which holds no row (its closing line alone).
    const char* forward;
    const char* status;
  };
  const Case cases[] = {
      {"the balance the rows of pages 1 and 2 leave", "470.00", "PASS"},
      {"a cent off", "470.01", "FAIL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StatementSheet sheet;
    sheet.add_control("opening_balance", "500.00");
    sheet.add_row("2026-01-01", ymd(2026, 1, 1), true, "15.00", "485.00", 1);
    sheet.add_control("opening_balance", "485.00", 2);
    sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "15.00", "470.00", 2);
    sheet.add_control("opening_balance", c.forward, 3);
    const CheckResult result = running_balance_check(sheet.statement());
    EXPECT_EQ(result.status, c.status);
    if (result.status == "FAIL") {
      EXPECT_EQ(result.reason, "page_balance_forward_disagrees");
      EXPECT_EQ(result.computed->to_string(), "470.00");
      EXPECT_EQ(result.detail, "page=3");
    }
  }
}

TEST(RunningBalance, ReturningToAPageComparesItsForwardAgain) {
  StatementSheet sheet;
  sheet.add_control("opening_balance", "100.00");
  sheet.add_control("opening_balance", "100.00", 1);
  sheet.add_row("2026-01-01", ymd(2026, 1, 1), true, "10.00", "90.00", 1);
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "10.00", "80.00", 2);
  sheet.add_row("2026-01-03", ymd(2026, 1, 3), true, "10.00", "70.00", 1);
  const CheckResult result = running_balance_check(sheet.statement());
  EXPECT_EQ(result.reason, "page_balance_forward_disagrees");
  EXPECT_EQ(result.computed->to_string(), "80.00");
  EXPECT_EQ(result.detail, "page=1");
}

}  // namespace
}  // namespace cw::statement_checks
