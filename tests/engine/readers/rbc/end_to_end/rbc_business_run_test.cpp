// RBC business account statements through the whole run: a generated PDF's text
// layer, detection among the registered readers, the split into statements, the checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::rbc_business {
namespace {

using testing::findings;
using testing::has_finding;

namespace fs = std::filesystem;

// Each test works in a temporary folder named after itself, cleared before and after, so files
// left by an interrupted run cannot reach the next one.
class RbcBusinessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-rbcbusiness-" + std::string(info->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The document goes through a real PDF file and the whole run, so detection and splitting are
  // tested along with the reader. Each call overwrites the same file, which lets one test run
  // several documents in turn.
  RunResult run(const fixture::Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  fs::path folder_;
};

// The unchanged statement has three pages and ten rows. The tests change copies of it, so each
// failure comes from a single known difference.
fixture::Document statement() { return fixture::rbc_business_statement(fixture::rbc_business_ledger()); }

TEST_F(RbcBusinessRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result = run(statement());
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  // Detection has to choose this profile among all registered readers, so the profile id is
  // checked as well as the result.
  EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
  EXPECT_EQ(read.profile_id, "rbc-business-account-statement-text-g1");
  EXPECT_EQ(read.support_status, "SUPPORTED");
  EXPECT_EQ(read.page_count, 3);
  EXPECT_EQ(read.rows.size(), 10u);
  EXPECT_TRUE(result.inventory_complete());
}

// Page index 1 is the second page. Changing 3,310.00 to 3,310.01 leaves the row readable, so the
// error has to surface in the value check when the amounts are compared with the printed balances.
TEST_F(RbcBusinessRun, OneCentInOneRowFailsTheValueCheck) {
  fixture::Document document = statement();
  document = fixture::with_text(document, 1, fixture::rbc_business_word(document, 1, "3,310.00"), "3,310.01");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_FAILED);
  const CheckResult* value = read.check(VALUE_CHECK);
  // The check is returned as a pointer, so its absence must end the test before the status is
  // read.
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(read);
}

// The rows and the statement's own totals are untouched here. Just the balance carried over
// between two pages is off by a cent, so a check of the first opening and last closing balance
// alone would miss it.
TEST_F(RbcBusinessRun, OneCentInAPagesCarriedOpeningBalanceNeverPasses) {
  fixture::Document document = statement();
  // Page 2's "Opening balance" carries page 1's last balance, 15,592.32.
  document = fixture::with_text(document, 1, fixture::rbc_business_word(document, 1, "15,592.32"), "15,592.33");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  EXPECT_EQ(result.statements.front().disposition, DISPOSITION_FAILED) << findings(result.statements.front());
}

TEST_F(RbcBusinessRun, ThreeStatementsBoundInOnePdfEachPass) {
  const fixture::RbcBusinessLedger first = fixture::rbc_business_ledger();
  // Each ledger is built from the one before, so the periods follow on: the second ends on October
  // 3, the day the third begins. The split must therefore not depend on gaps between the dates.
  const fixture::RbcBusinessLedger second =
      fixture::rbc_business_next_ledger(first, "September 3, 2025", "October 3, 2025");
  const fixture::RbcBusinessLedger third =
      fixture::rbc_business_next_ledger(second, "October 3, 2025", "November 3, 2025");
  const RunResult result = run(fixture::bound({fixture::rbc_business_statement(first),
                                               fixture::rbc_business_statement(second),
                                               fixture::rbc_business_statement(third)}));
  ASSERT_EQ(result.statements.size(), 3u);
  const char* starts[] = {"2025-08-04", "2025-09-03", "2025-10-03"};
  for (std::size_t index = 0; index < 3; ++index) {
    const StatementResult& read = result.statements[index];
    SCOPED_TRACE(index);
    EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
    // The identity is optional, so it is checked before the start date is read. The start dates
    // also prove that the statements come back in the order they were bound.
    ASSERT_TRUE(read.identity.has_value());
    EXPECT_EQ(iso(read.identity->period_start.value), starts[index]);
  }
}

TEST_F(RbcBusinessRun, EachVariantReadsAsItPrints) {
  const fixture::RbcBusinessLedger ledger = fixture::rbc_business_ledger();
  const fixture::Document whole = statement();
  const fixture::Document other =
      fixture::rbc_business_statement(fixture::rbc_business_next_ledger(ledger, "September 3, 2025", "October 3, 2025"));
  fixture::Document orphaned = whole;
  // The second page of the next period is added without the page before it. It must form a
  // statement of its own instead of being taken into the first one.
  orphaned.pages.push_back(other.pages[1]);
  // The figure stands on the third page, outside the captions that would explain it. The page must
  // then be reported as not read, and the figure not silently skipped.
  const fixture::Document stray = fixture::with_stray_word(
      whole, 2, fixture::TextItem{.text = "75.00", .x = 450, .baseline = 300, .size = 8.0});
  struct Case {
    const char* why;
    fixture::Document document;
    std::size_t statements;
    const char* finding;  // in the last statement; empty: it passes
  };
  const Case cases[] = {
      {"a page of another period without a summary", orphaned, 2, "statement_first_page_missing"},
      {"a figure outside any caption on the cheque page", stray, 1, "page_not_read"},
      {"page 2 dropped", fixture::without_page(whole, 1), 1, "statement_pages_missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(c.document);
    ASSERT_EQ(result.statements.size(), c.statements);
    // The last statement is the affected one in each case: the orphaned page forms the second of
    // two, and the other cases have just one.
    const StatementResult& read = result.statements.back();
    // A page cut off from its statement names no bank: unidentified, never a PASS.
    EXPECT_NE(read.disposition, DISPOSITION_PASS);
    EXPECT_TRUE(has_finding(read, c.finding)) << findings(read);
  }
  // The orphaned document is run again to look at its first statement, which the loop does not
  // examine. It must still pass: a stray page at the end does not spoil the complete statement
  // before it.
  const RunResult orphan = run(orphaned);
  ASSERT_EQ(orphan.statements.size(), 2u);
  EXPECT_EQ(orphan.statements.front().disposition, DISPOSITION_PASS) << findings(orphan.statements.front());
}

// Zero rows could also mean that the reader found nothing. Requiring PASS as well tells the two
// apart: the checks must accept the empty list as what the statement prints.
TEST_F(RbcBusinessRun, NoActivityStatementReadsNoRowAndNoFinding) {
  const RunResult result = run(fixture::rbc_business_statement(fixture::rbc_business_no_activity_ledger()));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.rows.size(), 0u);
  EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
}

}  // namespace
}  // namespace cw::rbc_business
