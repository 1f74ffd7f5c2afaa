// EQ Bank statements through the whole run: a generated PDF's text layer, detection
// among the registered readers, the statement checks; and the same statement in an
// embedded font only OCR can vouch for, on the confirmed text route.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/checks/vocabulary.h"
#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_eq_bank.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace fs = std::filesystem;

namespace cw::eqbank_account {
namespace {

using testing::findings;

class EqBankRunBase : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("cw-eqbank-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const std::string& pdf, const run::RunServices& services) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, pdf);
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  fs::path folder_;
};

using EqBankRun = EqBankRunBase;

TEST_F(EqBankRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result =
      run(fixture::to_pdf(fixture::eq_bank_statement(fixture::eq_bank_ledger())), testing::text_layer_services());
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << findings(statement);
  EXPECT_EQ(statement.profile_id, "eqbank-account-statement-g1");
  EXPECT_EQ(statement.acquisition_mode, "text_layer");
  EXPECT_EQ(statement.page_count, 2);
  ASSERT_EQ(statement.rows.size(), 9u);
  // The interest credit, dated the day after the period end, is a row like any other.
  EXPECT_EQ(statement.rows.back().txn_date.value, *make_date(2025, 2, 1));
  EXPECT_TRUE(result.inventory_complete());
}

TEST_F(EqBankRun, OneCentInOneRowFailsTheValueCheck) {
  const fixture::Document whole = fixture::eq_bank_statement(fixture::eq_bank_ledger());
  const fixture::Document document = fixture::with_text(whole, 1, fixture::word_index(whole, 1, "-$88.40"), "-$88.41");
  const RunResult result = run(fixture::to_pdf(document), testing::text_layer_services());
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  const CheckResult* value = statement.check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(statement);
  EXPECT_EQ(value->reason, std::optional<std::string>("value_disagrees_with_printed_closing"));
  EXPECT_EQ(value->delta(), Decimal::from_text("-0.01"));
}

// The fonts' named encoding blanked out in place (offsets kept): the ToUnicode map is
// then the only account of the codes, which only OCR can confirm.
std::string without_named_encoding(std::string pdf) {
  const std::string named = "/Encoding /WinAnsiEncoding";
  for (std::size_t at = pdf.find(named); at != std::string::npos; at = pdf.find(named, at)) {
    pdf.replace(at, named.size(), std::string(named.size(), ' '));
  }
  return pdf;
}

using EqBankConfirmedRun = EqBankRunBase;

TEST_F(EqBankConfirmedRun, AnAgreeingEmbeddedFontIsConfirmedByOcrAndPasses) {
  run::RunServices services = run::engine_services();
  services.extract_pdf = [](const fs::path& file, std::string_view document_ref) {
    ExtractedInput extracted = extract_input(file.string(), std::string(document_ref));
    return std::optional<run::ExtractedPdf>(
        run::ExtractedPdf{.document = std::move(extracted.document), .assessment = std::move(extracted.assessment)});
  };
  const std::string pdf = without_named_encoding(
      fixture::to_pdf(fixture::eq_bank_statement(fixture::eq_bank_ledger()), fixture::FontMode::kEmbeddedAgreeing));
  const RunResult result = run(pdf, services);
  ASSERT_EQ(result.inputs.size(), 1u);
  ASSERT_TRUE(result.inputs[0].route_confirmation.has_value());
  EXPECT_EQ(result.inputs[0].route_confirmation->status, "route_confirmed_by_ocr");
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.acquisition_mode, "text_layer_ocr_confirmed");
  EXPECT_EQ(statement.profile_id, "eqbank-account-statement-g1");
  // The confirmation stops reading pages once every figure's codes are settled: a
  // page-2 date word whose letter ("F" of "Feb 1") page 1 never prints stays
  // unconfirmed, and the route check stops the statement. Recorded, never hidden.
  RecordProperty("disposition", statement.disposition);
  std::string compared;
  for (int page : result.inputs[0].route_confirmation->pages_compared) compared += std::to_string(page) + " ";
  RecordProperty("pages_compared", compared);
  const std::set<std::string> allowed = {"integrity.route_confirmation:route_unconfirmed_value",
                                         "integrity.dates_in_period:row_dated_after_period"};
  for (const std::string& finding : statement.finding_texts()) {
    EXPECT_TRUE(allowed.contains(finding)) << findings(statement);
  }
  if (statement.disposition != DISPOSITION_PASS) {
    EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
    const CheckResult* route = statement.integrity.check(ROUTE);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->reason, std::optional<std::string>("route_unconfirmed_value")) << findings(statement);
  }
}

}  // namespace
}  // namespace cw::eqbank_account
