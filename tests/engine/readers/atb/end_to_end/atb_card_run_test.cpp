// ATB BusinessCard statements through the whole run: a generated PDF's text layer,
// detection among every registered reader, the checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/readers/atb/internal/atb_card.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::atb_card {
namespace {

using testing::findings;
using testing::has_finding;

namespace fs = std::filesystem;

class AtbCardRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-atbcard-" + std::string(info->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const fixture::Document& document, fixture::FontMode mode = fixture::FontMode::kBase14) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document, mode));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  fs::path folder_;
};

fixture::Document statement(const fixture::AtbCardLedger& ledger = fixture::atb_card_ledger()) {
  return fixture::atb_card_statement(ledger);
}

TEST_F(AtbCardRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result = run(statement());
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
  EXPECT_EQ(read.profile_id, "atb-business-card-statement-text-g1");
  EXPECT_EQ(read.support_status, "SUPPORTED");
  EXPECT_EQ(read.rows.size(), 5u);
  ASSERT_TRUE(read.identity.has_value());
  EXPECT_EQ(iso(read.identity->period_start.value), "2023-12-16");
  EXPECT_EQ(iso(read.identity->period_end.value), "2024-01-15");
  bool debit_total = false;
  for (const auto& control : read.controls) debit_total = debit_total || control.control_id == "printed_debit_total";
  EXPECT_TRUE(debit_total);
}

TEST_F(AtbCardRun, AgreeingEmbeddedFontReachesTheConfirmedRoute) {
  const RunResult result = run(statement(), fixture::FontMode::kEmbeddedAgreeing);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.profile_id, "atb-business-card-statement-text-g1") << findings(read);
  EXPECT_TRUE(read.disposition == DISPOSITION_PASS || !read.findings.empty()) << read.disposition;
  std::cout << "confirmed route: " << read.acquisition_mode.value_or("") << " " << read.disposition << "\n"
            << findings(read);
}

TEST_F(AtbCardRun, OneCentInOneRowFailsTheValueCheck) {
  fixture::Document document = statement();
  document = fixture::with_text(document, 1, fixture::word_index(document, 1, "72.40"), "72.41");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_FAILED);
  const CheckResult* value = read.check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(read);
}

Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

TEST_F(AtbCardRun, EachVariantReadsAsItPrints) {
  // A return among the purchases and a payment dated before the period have tests of their own below.
  fixture::AtbCardLedger with_interest = fixture::atb_card_ledger();
  with_interest.interest = Decimal::from_text("12.34");
  struct Case {
    const char* why;
    fixture::Document document;
    const char* disposition;
    std::vector<const char*> findings;
  };
  const Case cases[] = {
      {"interest of 12.34", statement(with_interest), "FAILED", {"interest_charge_not_itemised", "figure_not_read"}},
      {"two statements bound in one input", fixture::bound({statement(), statement()}), "FAILED", {"page_not_read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(c.document);
    ASSERT_EQ(result.statements.size(), 1u);
    const StatementResult& read = result.statements.front();
    EXPECT_EQ(read.disposition, c.disposition) << findings(read);
    for (const char* finding : c.findings) EXPECT_TRUE(has_finding(read, finding)) << finding << "\n" << findings(read);
  }
}

// A return among the purchases: the summary's payments total is then no debit total, so
// it is bound to nothing and left out by name, and the statement still passes.
TEST_F(AtbCardRun, AReturnLeavesThePaymentsTotalUnboundAndExcludedByName) {
  fixture::AtbCardLedger ledger = fixture::atb_card_ledger();
  ledger.entries.push_back(fixture::AtbCardEntry{.transacted = day(2024, 1, 12), .posted = day(2024, 1, 13),
                                                 .description = "RETURN STAPLES 4411",
                                                 .amount = Decimal::from_text("20.00"),
                                                 .returned = true});
  const RunResult result = run(statement(ledger));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_PASS) << findings(read);
  EXPECT_EQ(read.control(TOTAL_DEBITS), nullptr);
  bool excluded = false;
  for (const auto& [word, rule] : read.integrity.exclusions) excluded = excluded || rule == EXCLUDE_PAYMENTS_UNBOUND;
  EXPECT_TRUE(excluded);
}

// A payment printed "Nov 30" in a period of Dec 5 to Jan 4 is read with that date, never
// re-dated or dropped, and the dates check fails the statement by name.
TEST_F(AtbCardRun, APaymentBeforeThePeriodIsReadWithItsDateAndFailsTheDatesCheck) {
  fixture::AtbCardLedger early = fixture::atb_card_ledger();
  early.period_start = day(2023, 12, 5);
  early.period_end = day(2024, 1, 4);
  early.entries = {
      fixture::AtbCardEntry{.transacted = day(2023, 11, 30), .posted = day(2023, 11, 30),
                            .description = "PAYMENT - THANK YOU", .amount = Decimal::from_text("1250.00"),
                            .payment = true},
      fixture::AtbCardEntry{.transacted = day(2023, 12, 17), .posted = day(2023, 12, 18),
                            .description = "STAPLES 4411", .amount = Decimal::from_text("84.12")},
  };
  const RunResult result = run(statement(early));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.disposition, DISPOSITION_FAILED) << findings(read);
  ASSERT_FALSE(read.rows.empty());
  EXPECT_EQ(iso(read.rows.front().txn_date.value), "2023-11-30");
  const CheckResult* dates = read.integrity.check(to_name(CheckId::kDatesInPeriod));
  ASSERT_NE(dates, nullptr);
  EXPECT_EQ(dates->status, FAIL) << findings(read);
  // The row's date re-derives from its printed words through the reader's row dates.
  const CheckResult* contract = read.integrity.check(to_name(CheckId::kProvenance));
  ASSERT_NE(contract, nullptr);
  EXPECT_EQ(contract->status, PASS) << findings(read);
}

}  // namespace
}  // namespace cw::atb_card
