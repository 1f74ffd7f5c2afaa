/*
 * Pins the JSON that the wire functions write for checks, page comparisons, integrity reports and
 * findings. Each test builds an engine record in memory, passes it to one wire function and
 * compares the returned object. Tests that compare dumped text also fix key order and spacing,
 * while those that index by key fix values alone. The page tests share a fixture that makes a new
 * four-row statement on each call, so no test depends on another.
 */
#include "engine/wire/checks.h"

#include <gtest/gtest.h>

#include "tests/engine/wire/builders.h"
#include "tests/support/statement_result.h"

namespace cw {
namespace {

using namespace wire_test;

TEST(CheckTest, AgreeingFiguresWriteAZeroDeltaAndNoDifference) {
  // Both figures are present, so the check adds one comparison of its own. Equal figures show up
  // differently in two places: delta is the text 0.00, while difference inside the comparison is
  // null.
  const Json object = wire::check({.check_id = "control_check:printed_debit_total", .status = "PASS",
                                   .control_id = "printed_debit_total", .printed = dec("125.00"), .computed = dec("125.00")});
  EXPECT_EQ(object["delta"], "0.00");
  EXPECT_EQ(dumps(object["comparisons"]),
            R"([{"control_id": "printed_debit_total", "unit": "money", "printed": "125.00", "basis": "rows_read", )"
            R"("compared": "125.00", "difference": null}])");
}

TEST(CheckTest, OneFigureGivesNoOwnComparison) {
  // With no computed figure there is nothing to subtract, so delta is null and the check adds no
  // comparison.
  const CheckResult printed_only{.check_id = "value", .status = "NOT_RUN", .printed = dec("10.00")};
  const Json object = wire::check(printed_only);
  EXPECT_EQ(object["printed"], "10.00");
  EXPECT_TRUE(object["computed"].is_null());
  EXPECT_TRUE(object["delta"].is_null());
  EXPECT_EQ(object["comparisons"], Json::array());
  // Comparisons handed in as the second argument still come through when the check has none of its
  // own.
  const Json extra = Json::array({Json{{"control_id", "page_1.printed_debit_count"}}});
  EXPECT_EQ(wire::check(printed_only, extra)["comparisons"], extra);
}

TEST(CheckTest, OwnComparisonNamesTheCheckWhenNoControl) {
  // An absent control id and an empty one must stay distinct in the check object, as null and "",
  // yet both make the comparison fall back to the check id.
  for (const std::optional<std::string>& control_id : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const Json object = wire::check({.check_id = "running_balance", .status = "FAIL", .control_id = control_id,
                                     .printed = dec("5.00"), .computed = dec("4.5")});
    EXPECT_EQ(object["control_id"], control_id ? Json("") : Json(nullptr));
    EXPECT_EQ(object["comparisons"][0]["control_id"], "running_balance");
    // The sign is computed minus printed: 4.5 - 5.00 = -0.50, written with two decimals although
    // 4.5 was given with one.
    EXPECT_EQ(object["comparisons"][0]["difference"], "-0.50");
  }
}

TEST(CheckTest, UnitAndBasisFollowTheCheckId) {
  struct Case {
    const char* check_id;
    const char* unit;
    const char* basis;
  };
  // In this table value is the one id with basis calculated, and counts the one with unit count.
  // The others, including the prefixed control_check id, get money and rows_read.
  constexpr Case kCases[] = {{"value", "money", "calculated"},
                             {"counts", "count", "rows_read"},
                             {"control_check:printed_credit_total", "money", "rows_read"},
                             {"running_balance", "money", "rows_read"},
                             {"page_controls", "money", "rows_read"},
                             {"coverage", "money", "rows_read"}};
  for (const Case& c : kCases) {
    // Names the failing check id in the output, since all cases share the same expectation lines.
    SCOPED_TRACE(c.check_id);
    const Json object = wire::check({.check_id = c.check_id, .status = "PASS", .printed = dec("1"), .computed = dec("1")});
    EXPECT_EQ(object["comparisons"][0]["unit"], c.unit);
    EXPECT_EQ(object["comparisons"][0]["basis"], c.basis);
  }
}

class PageComparisonsTest : public ::testing::Test {
 protected:
  // Page 2: debits 10.00 and 5.50 and one credit; page 1: one debit.
  StatementResult statement_with(std::optional<std::string> page_status, std::vector<BoundControl> controls) {
    StatementResult statement = testing::statement_result("document_1", "FAILED", 2);
    // The page 1 row stands last, so rows have to be matched by page number and not by position.
    statement.rows = {row(0, 2, 700.0, "10.00", DIRECTION_DEBIT), row(1, 2, 690.0, "5.50", DIRECTION_DEBIT),
                      row(2, 2, 680.0, "99.00", DIRECTION_CREDIT), row(3, 1, 600.0, "1.00", DIRECTION_DEBIT)};
    statement.controls = std::move(controls);
    // Passing nullopt leaves the page_controls check out altogether, which differs from a check
    // that is there with status NOT_RUN.
    if (page_status) statement.checks.push_back({.check_id = "page_controls", .status = *page_status});
    return statement;
  }
};

TEST_F(PageComparisonsTest, OnlyWhenThePageCheckRan) {
  // The printed total equals 10.00 + 5.50, so just the check's status can change the outcome
  // below.
  const std::vector<BoundControl> controls = {money_control("page_2.printed_debit_total", "15.50")};
  for (const char* status : {"NOT_RUN", "NOT_APPLICABLE"}) {
    SCOPED_TRACE(status);
    EXPECT_EQ(wire::page_comparisons(statement_with(status, controls)), Json::array());
  }
  EXPECT_EQ(wire::page_comparisons(statement_with(std::nullopt, controls)), Json::array());
  // A passing check still yields its comparison; agreement does not hide it.
  EXPECT_EQ(wire::page_comparisons(statement_with("PASS", controls)).size(), 1u);
  EXPECT_EQ(wire::page_comparisons(statement_with("FAIL", controls)).size(), 1u);
}

TEST_F(PageComparisonsTest, ComparesEachPageSideWithItsRows) {
  struct Case {
    BoundControl control;
    const char* compared;
    const char* difference;  // nullptr: equal
    const char* unit;
  };
  // The page 2 debits sum to 10.00 + 5.50 = 15.50. Against a printed 16.00 the difference is 15.50
  // - 16.00 = -0.50. A page without matching rows, or with a number too large for a 64-bit
  // integer, compares as zero and is not dropped.
  const Case cases[] = {
      {money_control("page_2.printed_debit_total", "15.50"), "15.50", nullptr, "money"},
      {money_control("page_2.printed_debit_total", "16.00"), "15.50", "-0.50", "money"},
      {money_control("page_2.printed_debit_total", "15.5"), "15.50", nullptr, "money"},  // equal in value
      {money_control("page_002.printed_debit_total", "15.50"), "15.50", nullptr, "money"},  // leading zeros
      {count_control("page_2.printed_debit_count", 2), "2", nullptr, "count"},
      {count_control("page_1.printed_credit_count", 2), "0", "-2", "count"},  // no credit rows on page 1
      {money_control("page_1.printed_credit_total", "3.00"), "0.00", "-3.00", "money"},
      {money_control("page_9.printed_debit_total", "0"), "0.00", nullptr, "money"},
      {money_control("page_\xd9\xa2.printed_debit_total", "15.50"), "15.50", nullptr, "money"},  // Arabic-Indic 2
      {money_control("page_99999999999999999999.printed_debit_total", "1.00"), "0.00", "-1.00", "money"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control.control_id);
    // Each control gets a statement of its own, so exactly one comparison can come back.
    const Json comparisons = wire::page_comparisons(statement_with("FAIL", {c.control}));
    // Stops the test here on a wrong size, because the lines below index element 0.
    ASSERT_EQ(comparisons.size(), 1u);
    EXPECT_EQ(comparisons[0]["control_id"], c.control.control_id);
    EXPECT_EQ(comparisons[0]["unit"], c.unit);
    EXPECT_EQ(comparisons[0]["basis"], "rows_read");
    EXPECT_EQ(comparisons[0]["compared"], c.compared);
    EXPECT_EQ(comparisons[0]["difference"], c.difference ? Json(c.difference) : Json(nullptr));
  }
}

TEST_F(PageComparisonsTest, LeavesOutWhatHasNoPageSide) {
  // This control has a page, a side and a kind that would match; the missing value alone must keep
  // it out.
  BoundControl no_value = money_control("page_2.printed_debit_total", "1.00");
  no_value.value = std::nullopt;
  // Left out are page balances, a total without a page prefix, a control without a value and a
  // page that is not a number. The last control stays although page 1 has no credits, since 0.00
  // against 0.00 is still a comparison.
  const std::vector<BoundControl> controls = {
      money_control("page_2.opening_balance", "1.00"), money_control("page_2.closing_balance", "1.00"),
      money_control("printed_debit_total", "15.50"),   no_value,
      money_control("page_x.printed_debit_total", "1.00"),
      money_control("page_1.printed_credit_total", "0.00")};
  const Json comparisons = wire::page_comparisons(statement_with("PASS", controls));
  ASSERT_EQ(comparisons.size(), 1u);
  EXPECT_EQ(comparisons[0]["control_id"], "page_1.printed_credit_total");
}

TEST(IntegrityTest, CountsPagesAndRulesInOrder) {
  // Pages arrive as 3, 1, 3 and rules as b, a, b, so the expected ascending order cannot come from
  // input order.
  const IntegrityReport report{
      .checks = {{.check_id = "coverage", .status = "FAIL"}},
      .unaccounted = {{.token_id = "a", .page = 3, .box = BoundingBox{.x0 = 1.0, .y0 = 2.0, .x1 = 3.0, .y1 = 4.0}, .shape = "9.99"},
                      {.token_id = "b", .page = 1, .box = std::nullopt, .shape = "99"},
                      {.token_id = "c", .page = 3, .box = std::nullopt, .shape = "a9"}},
      .exclusions = {{"x", "b"}, {"y", "a"}, {"z", "b"}}};
  const Json object = wire::integrity(report);
  EXPECT_EQ(object["unaccounted_token_count"], 3);
  EXPECT_EQ(dumps(object["unaccounted_pages"]), R"([{"page": 1, "count": 1}, {"page": 3, "count": 2}])");
  // The words themselves keep their input order. The box repeats the page number, and a word
  // without a box gets null.
  EXPECT_EQ(dumps(object["unaccounted_words"]),
            R"([{"page": 3, "box": {"page": 3, "x0": 1.0, "y0": 2.0, "x1": 3.0, "y1": 4.0}, "shape": "9.99"}, )"
            R"({"page": 1, "box": null, "shape": "99"}, {"page": 3, "box": null, "shape": "a9"}])");
  EXPECT_EQ(dumps(object["exclusion_counts"]), R"([{"rule": "a", "count": 1}, {"rule": "b", "count": 2}])");
  EXPECT_EQ(object["checks"][0]["comparisons"], Json::array());
}

TEST(IntegrityTest, EmptyReport) {
  // Empty lists are written as [] and the count as 0; no key is dropped.
  EXPECT_EQ(dumps(wire::integrity(IntegrityReport{.checks = {}})),
            R"({"checks": [], "unaccounted_token_count": 0, "unaccounted_pages": [], "unaccounted_words": [], )"
            R"("exclusion_counts": []})");
}

TEST(FindingTest, DetailOrNull) {
  // A missing detail is written as null, so the key is there in each case.
  EXPECT_EQ(dumps(wire::finding({.check_id = "detect", .reason = "reader_not_available"})),
            R"({"check_id": "detect", "reason": "reader_not_available", "detail": null})");
}

}  // namespace
}  // namespace cw
