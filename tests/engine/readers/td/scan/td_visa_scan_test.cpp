#include <gtest/gtest.h>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/ocr_table.h"
#include "tests/support/real_runs.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

// The statement at its printed size and spacing.
fixture::Document printed_statement() { return fixture::td_visa_statement(fixture::default_td_visa_ledger()); }

TEST(TdVisaScanTest, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const RunResult result =
      run_pdf(fixture::to_pdf(printed_statement(), fixture::FontMode::kEmbeddedConflicting), text_layer_services());
  expect_read_or_named(result, {.profile = "td-visa-statement-refused-text-ocr-g1",
                                .acquisition = "ocr_text_layer_refused",
                                .support_status = "EXPERIMENTAL"});
}

// At 200 and 300 dpi, an office scanner's usual settings, with its usual wear.
TEST(TdVisaScanTest, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = printed_statement();
  for (double dpi : {200.0, 300.0}) {
    SCOPED_TRACE(dpi);
    const RunResult result = run_pdf(fixture::to_scan_pdf(document, fixture::ScanOptions{.dpi = dpi}),
                                     scan_road_services(static_cast<int>(document.pages.size())));
    expect_read_or_named(result,
                         {.profile = "td-visa-statement-ocr-g1", .acquisition = "ocr", .support_status = "EXPERIMENTAL"});
  }
}

// As an office scanner makes it: 200 dpi grey, a slight turn, blur, noise, JPEG at 85.
// Its payments print a thin leading minus, and its row dates a month and a day set
// a word space apart. The clean statement passes; a row printed a cent more does not.
TEST(TdVisaScanTest, OfficeScanPassesCleanAndNotACentOff) {
  const fixture::ScanOptions office{.dpi = 200.0, .jpeg_quality = 85};
  const fixture::Document clean = printed_statement();
  const fixture::Document twin =
      fixture::with_text(clean, 0, fixture::word_index(clean, 0, "84.12"), fixture::one_cent_more("84.12"));
  const auto disposition = [&](const fixture::Document& document) {
    const RunResult result =
        run_pdf(fixture::to_scan_pdf(document, office), scan_road_services(static_cast<int>(document.pages.size())));
    std::string findings;
    for (const StatementResult& statement : result.statements) {
      for (const Finding& finding : statement.findings) findings += finding.as_text() + "\n";
    }
    EXPECT_EQ(result.statements.size(), 1u) << findings;
    return result.statements.empty() ? std::string() : result.statements.front().disposition + "\n" + findings;
  };
  const std::string read_clean = disposition(clean);
  EXPECT_EQ(read_clean.substr(0, read_clean.find('\n')), "PASS") << read_clean;
  const std::string read_twin = disposition(twin);
  EXPECT_NE(read_twin.substr(0, read_twin.find('\n')), "PASS") << read_twin;
}

// A description ending a few points before its amount, which the first engine boxes
// with the amount, at an office scanner's 200 and 300 dpi: the row is read and the
// statement passes; printed a cent more elsewhere, it does not.
class TdVisaLongDescriptionScan : public ::testing::TestWithParam<double> {};

TEST_P(TdVisaLongDescriptionScan, CleanPassesAndTwinDoesNot) {
  const fixture::Document clean = fixture::td_visa_statement(fixture::td_visa_long_description_ledger());
  // The shape itself: the description ends 6 to 9 points before the amount's left edge.
  const double gap = (fixture::CARD_AMOUNT_RIGHT - fixture::text_width("17.89", 8.0, fixture::Face::kRegular)) -
                     (fixture::CARD_DESCRIPTION_X +
                      fixture::text_width("STAPLES BUSINESS DEPOT 4411 ORLEANS ON", 8.0, fixture::Face::kRegular));
  EXPECT_GT(gap, 6.0);
  EXPECT_LT(gap, 9.0);
  const fixture::ScanOptions office = fixture::office_scanner(GetParam());
  const fixture::OcrTableRow row{.instance = "TD_VISA_OCR", .twin_page = 0, .twin_figure = "84.12"};
  const RunResult twin = fixture::run_table_scan(fixture::table_scan(fixture::table_twin(row, clean), "ocr", office));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);
  const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr", office));
  EXPECT_TRUE(fixture::table_passes(row, read, nullptr)) << fixture::table_outcome(read);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, TdVisaLongDescriptionScan, ::testing::Values(200.0, 300.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return std::to_string(static_cast<int>(info.param)) + "dpi";
                         });

}  // namespace
}  // namespace cw::testing
