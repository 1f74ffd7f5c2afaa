// A TD Business Chequing statement as the text layout prints it, scanned a little
// turned as an office scanner turns a page: each row prints from the description at the
// left margin to the balance at the right, and across that width the turn raises the
// balance more than a line's height tolerance above the description. Every row is read
// on its line, so the page's box and its balances agree with the rows; a copy one cent
// off on one row never passes.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

std::string check_status(const StatementResult& statement, std::string_view id) {
  const CheckResult* check = statement.check(id);
  return check == nullptr ? "absent" : check->status;
}

TEST(TdBusinessTurnedScan, EveryRowIsReadOnItsLine) {
  const fixture::Document genuine = fixture::with_logo_pictured(fixture::td_business_statement(fixture::td_business_ledger()));
  const fixture::ScanOptions office = fixture::office_scanner(200.0);
  const RunResult read = fixture::run_table_scan(fixture::table_scan(genuine, "ocr", office));
  ASSERT_EQ(read.statements.size(), 1u) << fixture::table_outcome(read);
  const StatementResult& statement = read.statements.front();
  // Ten rows over two pages, as the ledger prints them.
  EXPECT_EQ(statement.rows.size(), 10u) << fixture::table_outcome(read);
  for (const std::string_view id : {"page_controls", "running_balance", "value"}) {
    EXPECT_EQ(check_status(statement, id), "PASS") << id << ": " << fixture::table_outcome(read);
  }
  for (const Finding& finding : statement.findings) {
    EXPECT_FALSE(finding.as_text().starts_with("read:")) << fixture::table_outcome(read);
  }

  const fixture::Document twin =
      fixture::with_text(genuine, 0, fixture::word_index(genuine, 0, "183.40"), fixture::one_cent_more("183.40"));
  const RunResult altered = fixture::run_table_scan(fixture::table_scan(twin, "ocr", office));
  EXPECT_FALSE(fixture::first_statement_passes(altered)) << fixture::table_outcome(altered);
}

}  // namespace
}  // namespace cw::testing
