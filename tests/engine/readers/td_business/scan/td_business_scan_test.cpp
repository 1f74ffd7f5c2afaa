// TD Business Chequing through the real recogniser: the logo band of a text-layer
// statement, and a whole scanned statement on the OCR route.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

using testing::detailed_findings;

namespace fs = std::filesystem;

class TdBusinessScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-tdbusiness-scan-" + std::string(info->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const std::string& pdf) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, pdf);
    run::RunServices services = run::engine_services();
    services.extract_pdf = text_layer_extractor();
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  fs::path folder_;
};

// The institution is printed only as a logo: the recogniser reads the band.
TEST_F(TdBusinessScan, LogoBandReadByTheRecogniser) {
  fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
  ledger.logo_text = true;
  const RunResult result = run(fixture::to_pdf(fixture::td_business_statement(ledger)));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.profile_id, "td-business-chequing-statement-g1");
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << detailed_findings(statement);
}

TEST_F(TdBusinessScan, ScannedStatementReadByTheOcrReader) {
  const fixture::Document document = fixture::td_business_statement(fixture::td_business_ocr_ledger());
  const RunResult result = run(fixture::to_scan_pdf(
      fixture::to_pdf(document), fixture::ScanOptions{.dpi = 300, .skew_degrees = 0.1, .noise_sigma = 3}));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.profile_id, "td-business-chequing-statement-ocr-g1");
  EXPECT_TRUE(statement.identity.has_value()) << detailed_findings(statement);
  EXPECT_EQ(statement.rows.size(), 10u) << detailed_findings(statement);
  // Everything the reader read holds; only the second engine's confirmation of the
  // recognised figures may still stand between the scan and a PASS.
  for (const Finding& finding : statement.findings) {
    EXPECT_EQ(finding.as_text(), "integrity.route_confirmation:ocr_passes_disagree") << detailed_findings(statement);
  }
  RecordProperty("disposition", statement.disposition);
}

// The statement as the layout prints it, not as the kit's scan shape draws it: a
// barcode digit in the margin on every row's line, close to the description, and the
// bank's name only in the logo mark. Scanned at the office, the genuine statement
// passes and a copy a cent off on one row does not.
TEST_F(TdBusinessScan, PrintedMarginAndLogoMarkPassWhenRightOnly) {
  const fixture::Document genuine = fixture::td_business_statement(fixture::td_business_printed_margin_ledger());
  struct Case {
    const char* why;
    fixture::Document document;
    std::string_view disposition;
  };
  const Case cases[] = {
      {"genuine", genuine, DISPOSITION_PASS},
      {"one row a cent more", fixture::with_text(genuine, 0, fixture::word_index(genuine, 0, "183.40"), "183.41"),
       DISPOSITION_FAILED},
  };
  // Every scan the scan table makes of the kit's statements.
  for (const fixture::ScanVariant& scan : fixture::scan_variants()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + ", " + scan.name);
      const RunResult result = run(fixture::to_scan_pdf(fixture::to_pdf(c.document), scan.options));
      ASSERT_EQ(result.statements.size(), 1u);
      const StatementResult& statement = result.statements.front();
      EXPECT_EQ(statement.profile_id, "td-business-chequing-statement-ocr-g1");
      EXPECT_EQ(statement.disposition, c.disposition) << detailed_findings(statement);
      EXPECT_EQ(statement.rows.size(), 10u) << detailed_findings(statement);
    }
  }
}

// One statement page numbered "Page 1 of 1" and a page of cheque images after it that
// prints no marker, scanned at the office: the cheque page needs no number on a scan
// either, and a copy a cent off on one row does not pass.
TEST_F(TdBusinessScan, ChequePageWithoutAMarkerAfterPageOneOfOne) {
  fixture::TdBusinessLedger ledger = fixture::td_business_printed_margin_ledger();
  ledger.pages.resize(1);
  ledger.cheques.resize(1);
  ledger.unnumbered_cheque_page = true;
  const fixture::Document genuine = fixture::td_business_statement(ledger);
  struct Case {
    const char* why;
    fixture::Document document;
    std::string_view disposition;
  };
  const Case cases[] = {
      {"genuine", genuine, DISPOSITION_PASS},
      {"one row a cent more", fixture::with_text(genuine, 0, fixture::word_index(genuine, 0, "183.40"), "183.41"),
       DISPOSITION_FAILED},
  };
  const fixture::ScanVariant& office = fixture::scan_variants().front();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ", " + office.name);
    const RunResult result = run(fixture::to_scan_pdf(fixture::to_pdf(c.document), office.options));
    ASSERT_EQ(result.statements.size(), 1u);
    const StatementResult& statement = result.statements.front();
    EXPECT_EQ(statement.profile_id, "td-business-chequing-statement-ocr-g1");
    EXPECT_EQ(statement.disposition, c.disposition) << detailed_findings(statement);
    EXPECT_EQ(statement.rows.size(), 5u) << detailed_findings(statement);
  }
}

// A picture of each page under an invisible text layer, the way scanners make PDFs
// searchable. The layer is never trusted on its own: the pages are read from their
// pixels on the declared OCR route, so a figure changed in the invisible layer only
// never reaches a row.
TEST_F(TdBusinessScan, AnInvisibleTextLayerIsReadFromThePixelsBelowIt) {
  // The bank's name printed on page 1 names the institution to the OCR reader.
  const fixture::TdBusinessLedger genuine = fixture::td_business_ocr_ledger();
  fixture::TdBusinessLedger forged = genuine;
  forged.pages[0][2].amount = "138.40";
  const fixture::Document pictured = fixture::td_business_statement(genuine);
  struct Case {
    const char* why;
    fixture::Document layer;
  };
  const Case cases[] = {{"the layer matches its pixels", pictured},
                        {"one invisible figure changed", fixture::td_business_statement(forged)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(fixture::to_pdf(fixture::with_invisible_text_layer(pictured, c.layer)));
    ASSERT_EQ(result.inputs.size(), 1u);
    ASSERT_TRUE(result.inputs[0].reading_route.has_value());
    const std::vector<std::string>& reasons = result.inputs[0].reading_route->reasons;
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), "money_figure_invisible"), reasons.end());
    ASSERT_EQ(result.statements.size(), 1u);
    const StatementResult& statement = result.statements.front();
    EXPECT_EQ(statement.profile_id, "td-business-chequing-statement-refused-text-ocr-g1");
    EXPECT_EQ(statement.rows.size(), 10u) << detailed_findings(statement);
    const auto amount_is = [](const char* text) {
      return [text](const ParsedRow& row) { return row.amount.value == Decimal::from_text(text); };
    };
    EXPECT_TRUE(std::any_of(statement.rows.begin(), statement.rows.end(), amount_is("183.40"))) << detailed_findings(statement);
    EXPECT_TRUE(std::none_of(statement.rows.begin(), statement.rows.end(), amount_is("138.40")));
    // Only the second engine's word on the recognised figures may stand between the
    // pixels and a PASS, as on any scan.
    for (const Finding& finding : statement.findings) {
      if (finding.reason == "read_by_ocr_text_layer_refused") continue;
      EXPECT_EQ(finding.as_text(), "integrity.route_confirmation:ocr_passes_disagree") << detailed_findings(statement);
    }
    RecordProperty(c.why, statement.disposition);
  }
}

}  // namespace
}  // namespace cw::testing
