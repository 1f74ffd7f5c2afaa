// CIBC account statements through the whole run: a generated PDF's text layer,
// detection among every registered reader, the split into statements, the checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_cibc_account.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::cibc_account {
namespace {

using testing::findings;
using testing::has_finding;

namespace fs = std::filesystem;

// Each test writes its generated PDF to a folder of its own and reads it back through the full
// run, so the tests share no files.
class CibcAccountRun : public ::testing::Test {
 protected:
  // The folder carries the test's name, which keeps the tests of this suite apart. It is cleared
  // before use as well as after, since a run that stopped early would have skipped `TearDown` and
  // left its files behind.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-cibcaccount-" + std::string(info->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Repeated calls within a test write to the same path, so the case loop below reads one document
  // at a time. The currency is asserted as CAD with the input, and the services passed in are
  // those for the text layer.
  RunResult run(const fixture::Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  fs::path folder_;
};

fixture::Document statement(const fixture::CibcAccountLedger& ledger = fixture::cibc_account_ledger()) {
  return fixture::cibc_account_statement(ledger);
}

TEST_F(CibcAccountRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result = run(statement());
  // The count is asserted before `front()` is used. It also shows that detection and splitting
  // took both pages as one statement.
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
  EXPECT_EQ(read.profile_id, "cibc-account-statement-g1");
  EXPECT_EQ(read.support_status, "SUPPORTED");
  EXPECT_EQ(read.page_count, 2);
  EXPECT_EQ(read.rows.size(), 12u);
  ASSERT_TRUE(read.identity.has_value());
  // The period spans two months and a year end, so January's rows belong to a different year from
  // December's.
  EXPECT_EQ(iso(read.identity->period_start.value), "2024-12-01");
  EXPECT_EQ(iso(read.identity->period_end.value), "2025-01-31");
}

TEST_F(CibcAccountRun, OneCentInOneRowFailsTheValueCheck) {
  fixture::Document document = statement();
  // Pages are numbered from 0 here. The word is found by its text and replaced by one a cent
  // higher; the other printed figures stay as they were, so the rows no longer agree with them.
  document = fixture::with_text(document, 0, fixture::word_index(document, 0, "845.60"), "845.61");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_FAILED);
  // `check` returns a pointer, so it is tested for null before its status is read.
  const CheckResult* value = read.check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(read);
}

TEST_F(CibcAccountRun, TwoStatementsBoundInOnePdfSplitAtPageOne) {
  const fixture::CibcAccountLedger first = fixture::cibc_account_ledger();
  // The second ledger is derived from the first and continues it: the first period ends on
  // 2025-01-31 and the second starts on 2025-02-01. Both halves must pass by themselves, so a page
  // given to the wrong statement would show.
  const RunResult result = run(fixture::bound({statement(first), statement(fixture::cibc_account_next_ledger(first))}));
  ASSERT_EQ(result.statements.size(), 2u);
  const char* starts[] = {"2024-12-01", "2025-02-01"};
  for (std::size_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    const StatementResult& read = result.statements[index];
    EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
    ASSERT_TRUE(read.identity.has_value());
    EXPECT_EQ(iso(read.identity->period_start.value), starts[index]);
  }
}

fixture::CibcAccountLedger three_pages() {
  fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
  // Index 10 needs a ledger of at least eleven entries. The break before that entry pushes the
  // rest onto a third page.
  ledger.entries[10].page_break_before = true;
  return ledger;
}

fixture::CibcAccountLedger other_account() {
  fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
  ledger.later_account = "12-76543";
  return ledger;
}

// The step down to the "Interest" row made `extra` points longer than the row step.
fixture::CibcAccountLedger dropped(double extra) {
  fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
  // `drop_before` is added to the ordinary row step of 12 points, so 28.0 makes a step of 40.0.
  ledger.entries[10].drop_before = extra;
  return ledger;
}

TEST_F(CibcAccountRun, EachVariantReadsAsItPrints) {
  struct Case {
    const char* why;
    fixture::Document document;
    const char* disposition;
    const char* finding;  // empty: none expected
  };
  // `without_page` counts from 0, so 1 removes page 2. The two drops differ by a hundredth of a
  // point and fix the limit as inclusive: 12 + 28.0 = 40.0 still holds the table together, 12 +
  // 28.01 does not.
  const Case cases[] = {
      {"three pages read whole", statement(three_pages()), "PASS", ""},
      {"page 2 of 3 missing", fixture::without_page(statement(three_pages()), 1), "FAILED", "statement_pages_missing"},
      {"a second account number on page 2", statement(other_account()), "FAILED", "account_differs_between_pages"},
      // The row step is 12 points: 28 more is a drop of exactly 40.0, which the table spans.
      {"a drop of 40.0 points", statement(dropped(28.0)), "PASS", ""},
      // 40.01 points ends the table: the rows below it are nobody's.
      {"a drop of 40.01 points", statement(dropped(28.01)), "FAILED", "unaccounted_money_words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(c.document);
    // A missing page or a differing account number must not split the document: the fault is
    // reported within one statement.
    ASSERT_EQ(result.statements.size(), 1u);
    const StatementResult& read = result.statements.front();
    EXPECT_EQ(read.disposition, c.disposition) << findings(read);
    // The cases that pass name no finding, and their disposition alone is checked.
    if (*c.finding) {
      EXPECT_TRUE(has_finding(read, c.finding)) << findings(read);
    }
  }
}

}  // namespace
}  // namespace cw::cibc_account
