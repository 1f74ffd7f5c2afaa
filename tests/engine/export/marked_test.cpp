/*
 * Checks the wording that marks an unreconciled export: row_status() joins the statement's result,
 * its chain findings and the row's flags, and neutralise() puts an apostrophe before text that a
 * spreadsheet could take for a formula.
 */
#include "engine/export/marked.h"

#include <gtest/gtest.h>

#include "tests/engine/export/statement_fixture.h"

namespace cw {
namespace {

TEST(MarkedForm, RowStatusNamesTheResultThenTheFlags) {
  Statement failed = testing::bank_statement();
  failed.disposition = "FAILED";
  EXPECT_EQ(row_status(failed, {}), "NOT RECONCILED (FAILED)");
  EXPECT_EQ(row_status(failed, {"running_balance"}), "NOT RECONCILED (FAILED); flagged by running_balance");
  EXPECT_EQ(row_status(failed, {"running_balance", "integrity.coverage"}),
            "NOT RECONCILED (FAILED); flagged by running_balance, integrity.coverage");
  // The statement's own disposition is PASS here, yet the failed chain finding is enough to make
  // it not reconciled.
  Statement chained = testing::bank_statement();
  chained.chain_findings = {ChainFinding{.status = "FAIL", .reason = "period_gap", .other_ref = std::nullopt}};
  EXPECT_EQ(row_status(chained, {}), "NOT RECONCILED (PASS; chain FAIL period_gap)");
}

TEST(MarkedForm, NeutraliseGuardsOnlyTheFirstCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"=SUM(A1)", "'=SUM(A1)"},  {"+1 555 0100", "'+1 555 0100"}, {"-ADJUSTMENT", "'-ADJUSTMENT"},
      {"@CARD FEE", "'@CARD FEE"}, {"\tPAYMENT", "'\tPAYMENT"},      {"\rX", "'\rX"},
      {"", ""},                   {"PAYMENT = 1", "PAYMENT = 1"},   {"'already safe", "'already safe"},
      {" =x", " =x"},
  };
  for (const auto& [text, safe] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(neutralise(text), safe);
    // A second pass must change nothing: the apostrophe added by the first is now the leading
    // character, and it needs no guard.
    EXPECT_EQ(neutralise(neutralise(text)), safe);
  }
  // The QBO memo test relies on this length: 17 characters of marker leave 238 of 255 for the
  // text.
  EXPECT_EQ(MEMO_MARKER.size(), 17u);
}

}  // namespace
}  // namespace cw
