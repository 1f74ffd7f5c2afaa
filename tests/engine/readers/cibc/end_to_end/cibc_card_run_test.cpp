// CIBC card statements through the whole run: a generated PDF's text layer, detection
// among every registered reader, the split into statements, the checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::cibc_card {
namespace {

using testing::findings;
using testing::has_finding;

namespace fs = std::filesystem;

// Each test has a temporary folder for its PDF, made before the test and removed after it, and
// `run` takes a document through that file rather than handing it over in memory.
class CibcCardRun : public ::testing::Test {
 protected:
  // The prefix differs from the account suite's, so tests of the same name in both suites do not
  // delete each other's folder. Removing a folder that does not exist does nothing, so the first
  // call is harmless on a fresh machine.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-cibccard-" + std::string(info->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The file name is fixed, so a second call in the same test replaces the first document. The
  // result comes back by value and is checked by the caller.
  RunResult run(const fixture::Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  fs::path folder_;
};

fixture::Document statement(const fixture::CibcCardLedger& ledger = fixture::cibc_card_ledger()) {
  return fixture::cibc_card_statement(ledger);
}

TEST_F(CibcCardRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result = run(statement());
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
  EXPECT_EQ(read.profile_id, "cibc-card-statement-text-g1");
  EXPECT_EQ(read.support_status, "SUPPORTED");
  EXPECT_EQ(read.page_count, 3);
  // The eight rows come from the pages after the first, as the summary page yields none.
  EXPECT_EQ(read.rows.size(), 8u);
  ASSERT_TRUE(read.identity.has_value());
  // The statement prints its period across a year end, so the opening date must fall in the year
  // before the closing one.
  EXPECT_EQ(iso(read.identity->period_start.value), "2023-12-16");
  EXPECT_EQ(iso(read.identity->period_end.value), "2024-01-15");
}

TEST_F(CibcCardRun, OneCentInOneRowFailsTheValueCheck) {
  fixture::Document document = statement();
  // Page index 1 is the second page, where the rows are printed. Changing one figure from 612.40
  // to 612.41 leaves the totals as printed, and a difference of a single cent has to fail the
  // check.
  document = fixture::with_text(document, 1, fixture::word_index(document, 1, "612.40"), "612.41");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_FAILED);
  const CheckResult* value = read.check(VALUE_CHECK);
  // Stops the test if the check was not run at all, before the pointer is followed.
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(read);
}

TEST_F(CibcCardRun, TwoStatementsBoundInOnePdfSplitAtThePreviousBalance) {
  const fixture::CibcCardLedger first = fixture::cibc_card_ledger();
  // The first period closes on 2024-01-15 and the next ledger opens on 2024-01-16, so the start
  // dates tell the two statements apart and show their order.
  const RunResult result = run(fixture::bound({statement(first), statement(fixture::cibc_card_next_ledger(first))}));
  ASSERT_EQ(result.statements.size(), 2u);
  const char* starts[] = {"2023-12-16", "2024-01-16"};
  for (std::size_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    const StatementResult& read = result.statements[index];
    EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
    ASSERT_TRUE(read.identity.has_value());
    EXPECT_EQ(iso(read.identity->period_start.value), starts[index]);
  }
}

TEST_F(CibcCardRun, EachVariantReadsAsItPrints) {
  fixture::CibcCardLedger on_page_one = fixture::cibc_card_ledger();
  // Moves the payments onto the summary page; the rest of the ledger stays the same.
  on_page_one.payments_on_first_page = true;
  struct Case {
    const char* why;
    fixture::Document document;
    const char* finding;
  };
  // Both variants fail, so a case names only the finding that must explain it. Index 1 removes the
  // second of three pages.
  const Case cases[] = {
      {"page 2 of 3 missing", fixture::without_page(statement(), 1), "statement_pages_missing"},
      // The summary page yields no row: a payment printed there is nobody's.
      {"a row printed on page 1", statement(on_page_one), "unaccounted_money_words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(c.document);
    // Even with its middle page gone the document stays one statement.
    ASSERT_EQ(result.statements.size(), 1u);
    const StatementResult& read = result.statements.front();
    EXPECT_EQ(read.disposition, DISPOSITION_FAILED) << findings(read);
    // The finding has to be among those reported; others may stand beside it.
    EXPECT_TRUE(has_finding(read, c.finding)) << findings(read);
  }
}

}  // namespace
}  // namespace cw::cibc_card
