/*
 * Checks the questions asked of a read run: whether a statement is reconciled, what its result
 * text says, whether it was read, which checks failed, and how statements and checks are found.
 * Each test changes a few members of a ready-made bank statement and asks again, so a verdict can
 * be traced to the member that decides it. The last test covers the rows, which copies of a
 * statement share until one is edited.
 */
#include "engine/wire/view.h"

#include <gtest/gtest.h>

#include "tests/engine/export/statement_fixture.h"

namespace cw {
namespace {

// A null pointer gives a finding without a reason, while an empty string gives one whose reason is
// present but empty; the result text is tested with both.
ChainFinding finding(const char* reason) {
  return ChainFinding{.status = "FAIL", .reason = reason == nullptr ? std::nullopt : std::optional<std::string>(reason),
                      .other_ref = "document_2"};
}

TEST(ExportView, ReconciledReadsOnlyDispositionAndChainFindings) {
  Statement statement = testing::bank_statement();
  // The chain's own status does not count: with FAIL here and no findings the statement is still
  // reconciled. One chain finding is enough to change that.
  statement.chain_status = "FAIL";
  EXPECT_TRUE(reconciled(statement));
  statement.chain_findings = {finding("period_gap")};
  EXPECT_FALSE(reconciled(statement));
  // The lower-case "pass" is refused as well, so the disposition is compared exactly.
  for (const char* disposition : {"FAILED", "UNIDENTIFIED", "UNSUPPORTED", "pass"}) {
    Statement other = testing::bank_statement();
    other.disposition = disposition;
    EXPECT_FALSE(reconciled(other)) << disposition;
  }
}

TEST(ExportView, ResultTextNamesEveryChainFinding) {
  struct Case {
    const char* disposition;
    std::vector<ChainFinding> findings;
    const char* text;
  };
  // Findings are appended in their stored order, one piece each, after the disposition. An absent
  // reason and an empty one both read "no reason", so the text never ends in a bare FAIL.
  const Case cases[] = {
      {"PASS", {}, "PASS"},
      {"FAILED", {}, "FAILED"},
      {"PASS", {finding("period_gap")}, "PASS; chain FAIL period_gap"},
      {"PASS", {finding("period_gap"), finding("duplicate_period")},
       "PASS; chain FAIL period_gap; chain FAIL duplicate_period"},
      {"UNIDENTIFIED", {finding(nullptr)}, "UNIDENTIFIED; chain FAIL no reason"},
      {"UNIDENTIFIED", {finding("")}, "UNIDENTIFIED; chain FAIL no reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Statement statement = testing::bank_statement();
    statement.disposition = c.disposition;
    statement.chain_findings = c.findings;
    EXPECT_EQ(result_text(statement), c.text);
  }
}

TEST(ExportView, OnlyAnUnsupportedLayoutWasNotRead) {
  Statement statement = testing::bank_statement();
  // A failed statement has been read and merely did not pass, so it must not be reported like an
  // unsupported layout.
  statement.disposition = "FAILED";
  EXPECT_TRUE(was_read(statement));
  statement.disposition = "UNSUPPORTED";
  EXPECT_FALSE(was_read(statement));
}

TEST(ExportView, ChecksAreFoundByExactIdAndFailedByStatus) {
  Statement statement = testing::bank_statement();
  // NOT_APPLICABLE is the one status besides PASS that does not count as failed. NOT_RUN does, and
  // so does a status the code has never heard of, so a new status shows up as a failure until it
  // is handled.
  for (const char* status : {"PASS", "FAIL", "NOT_APPLICABLE", "NOT_RUN", "SOMETHING_NEW"}) {
    statement.checks.push_back(Check{.check_id = std::string("c_") + status, .status = status, .reason = {},
                                     .control_id = {}, .printed = {}, .computed = {}, .delta = {}, .detail = {},
                                     .integrity = false, .comparisons = {}});
  }
  // Repeats the id c_PASS with a failing status. find_check returns the first match and still says
  // PASS, while failed_checks goes by status and lists the repeat last. checks[0] is c_PASS
  // because the fixture brings no checks of its own.
  statement.checks.push_back(statement.checks[0]);
  statement.checks.back().status = "FAIL";
  ASSERT_NE(find_check(statement, "c_PASS"), nullptr);
  EXPECT_EQ(find_check(statement, "c_PASS")->status, "PASS");
  EXPECT_EQ(find_check(statement, "C_PASS"), nullptr);
  EXPECT_EQ(find_check(statement, "absent"), nullptr);
  std::vector<std::string> failed;
  for (const Check& check : failed_checks(statement)) failed.push_back(check.check_id);
  EXPECT_EQ(failed, (std::vector<std::string>{"c_FAIL", "c_NOT_RUN", "c_SOMETHING_NEW", "c_PASS"}));
}

TEST(ExportView, StatementsAreFoundByTheirWholeReference) {
  const cw::Run run{.parser_version = "1", .statements = {testing::bank_statement("document_1.s1")}, .refused = {},
                    .inventory_complete = true};
  // The part before the dot names the input, which may hold several statements, so it must not
  // match one of them.
  EXPECT_NE(find_statement(run, "document_1.s1"), nullptr);
  EXPECT_EQ(find_statement(run, "document_1"), nullptr);
}

// Copies of a statement share its rows; a copy that changes them changes only its own.
TEST(ExportView, AStatementsCopiesShareRowsUntilOneChangesThem) {
  Statement original = testing::bank_statement();
  original.rows = {testing::row(0, "2025-01-05", "RENT", "25.00", DEBIT, "975.00")};
  const Statement shared = original;
  // Compares addresses, not contents: equal rows in two separate lists would not show sharing.
  EXPECT_EQ(&shared.rows.all(), &original.rows.all());

  Statement changed = original;
  // edit() gives this copy its own rows before the change. The second call adds to those same
  // rows, so the copy ends with two while the original and the other copy keep one.
  changed.rows.edit()[0].description = "CHANGED";
  changed.rows.edit().push_back(testing::row(1, "2025-01-06", "MORE", "1.00", DEBIT));
  EXPECT_EQ(original.rows.size(), 1u);
  EXPECT_EQ(original.rows[0].description, "RENT");
  EXPECT_EQ(shared, original);
  EXPECT_NE(changed, original);
  EXPECT_EQ(changed.rows.size(), 2u);

  Statement empty = testing::bank_statement();
  // Rows assigned from empty braces behave like rows made from an empty vector: they compare equal
  // and can be edited straight away.
  empty.rows = {};
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_EQ(empty.rows, StatementRows(std::vector<Row>{}));
  empty.rows.edit().push_back(original.rows[0]);
  EXPECT_EQ(empty.rows, original.rows);
}

}  // namespace
}  // namespace cw
