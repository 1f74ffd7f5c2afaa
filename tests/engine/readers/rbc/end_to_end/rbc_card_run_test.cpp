// RBC business card statements through the whole run: a generated PDF's text layer,
// detection among every registered reader, the card template under RBC's layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::rbc_card {
namespace {

using testing::findings;

namespace fs = std::filesystem;

// The tests build a statement document in memory, render it to PDF bytes and put that file through
// parse_run_with, so the assertions look at the finished RunResult and not at the output of one
// reader. The fixture owns a folder per test: SetUp names it after the running test, run writes
// statement.pdf into it, and TearDown deletes it. A test alters its input in one of two places, in
// the ledger before the document is built or in the words of the finished document.
class RbcCardRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-rbccard-" + std::string(info->name()));
    // The folder name is the same on each run of a test, so leftovers from a run that stopped
    // before TearDown are cleared first.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const fixture::Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  fs::path folder_;
};

// The index of the first word of the page with this text.
std::size_t word(const fixture::Document& document, std::size_t page, const std::string& text) {
  const auto& words = document.pages.at(page).words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (words[index].text == text) return index;
  }
  // ADD_FAILURE records the failure but does not leave the function, which has to return a value;
  // the caller goes on with index 0 and the test still ends as failed.
  ADD_FAILURE() << "no word " << text;
  return 0;
}

TEST_F(RbcCardRun, GeneratedStatementPassesFromItsTextLayer) {
  const fixture::Document document = fixture::rbc_card_statement(fixture::default_rbc_card_ledger());
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
  EXPECT_EQ(read.profile_id, "rbc-business-card-statement-text-g1");
  EXPECT_EQ(read.rows.size(), 8u);
  ASSERT_TRUE(read.identity.has_value());
  // The period crosses a year end, so the two dates must come out with different years.
  EXPECT_EQ(iso(read.identity->period_start.value), "2023-12-23");
  EXPECT_EQ(iso(read.identity->period_end.value), "2024-01-22");
}

TEST_F(RbcCardRun, OneCentFailsTheValueCheck) {
  fixture::Document document = fixture::rbc_card_statement(fixture::default_rbc_card_ledger());
  // The word is changed after the document was built from its ledger, so the other printed figures
  // still agree with 486.30. The first match on page index 0 is the one replaced.
  document = fixture::with_text(document, 0, word(document, 0, "486.30"), "486.31");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_FAILED);
  const CheckResult* value = read.check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(read);
}

TEST_F(RbcCardRun, BalanceBoxesOnPagesOneAndFourAreTwoStatements) {
  const fixture::CardLedger first = fixture::default_rbc_card_ledger();
  fixture::CardLedger second = first;
  second.period_start = *make_date(2024, 1, 23);
  second.period_end = *make_date(2024, 2, 22);
  // The second statement opens with the balance the first one closes on, as two consecutive months
  // would.
  second.opening = fixture::card_totals(first).closing;
  for (fixture::CardTransaction& row : second.transactions) {
    // The remainder plus one lies between 1 and 20, which keeps the rows inside the period from
    // January 23 to February 22: a row posted on the 31st moves to February 12, one posted on the
    // 20th to February 1.
    row.transacted = *make_date(2024, 2, static_cast<unsigned>(row.posted.day()) % 20 + 1);
    row.posted = row.transacted;
    // Paid in full: the balance stays owed, never a credit.
    if (row.description.front() == "PAYMENT - THANK YOU") row.amount = second.opening;
  }
  const fixture::Document document =
      fixture::bound({fixture::rbc_card_statement(first), fixture::rbc_card_statement(second)});
  // The expected split at page four rests on this count, so it is asserted before the run.
  ASSERT_EQ(document.pages.size(), 6u);
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 2u);
  for (const StatementResult& read : result.statements) {
    std::string detail;
    for (const Finding& finding : read.findings) detail += finding.as_text() + " " + finding.detail.value_or("") + "\n";
    EXPECT_EQ(read.disposition, DISPOSITION_PASS) << detail;
  }
}

}  // namespace
}  // namespace cw::rbc_card
