// Scotiabank Visa statements through the whole run from a generated PDF's text layer.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/readers/registry.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_scotia_visa.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw {
namespace {

using testing::detailed_findings;

namespace fs = std::filesystem;

// Takes generated Visa statements from PDF bytes to a verdict, using the text layer as the source
// of words. run() writes the document into folder_, which SetUp has to create first, and replaces
// only the PDF extractor among the engine's services. Tests then compare the single resulting
// statement with the expected profile, counts and checks. The registry test reads READERS without
// running anything.
class ScotiaVisaRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-scotia-visa-" + std::string(info->name()));
    // A folder left by an aborted run would otherwise carry its old files into this one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const fixture::Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    run::RunServices services = run::engine_services();
    services.extract_pdf = testing::text_layer_extractor();
    // CAD is asserted for each document, so these tests do not show whether a currency can be read
    // from the page.
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  fs::path folder_;
};

TEST_F(ScotiaVisaRun, BothInstancesRegisteredWithTheirRoutesAndStatuses) {
  struct Case {
    const char* id;
    std::set<Acquisition> acquisitions;
  };
  const Case cases[] = {
      {"scotia-visa-statement-text-g1", {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed}},
      {"scotia-visa-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The count proves that exactly one reader carries the id; without it, an unregistered id
    // would pass with no expectation evaluated.
    int found = 0;
    for (const Reader* reader : READERS) {
      if (reader->id != c.id) continue;
      ++found;
      // Set equality keeps the two instances apart: neither may take on a route of the other.
      EXPECT_EQ(reader->acquisitions, c.acquisitions);
      EXPECT_EQ(reader->status, SupportStatus::kExperimental);
      EXPECT_EQ(reader->doc_kind, DocKind::kCardStatement);
      // No masthead recognition is declared, which is why run() scripts no recogniser.
      EXPECT_FALSE(reader->masthead_ocr);
      EXPECT_FALSE(reader->page_controls);
      EXPECT_EQ(reader->period_join, PeriodJoin::kNextDay);
    }
    EXPECT_EQ(found, 1);
  }
}

TEST_F(ScotiaVisaRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result = run(fixture::scotia_visa_statement(fixture::scotia_visa_ledger()));
  // Guards the front() below against an empty result.
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << detailed_findings(statement);
  EXPECT_EQ(statement.profile_id, "scotia-visa-statement-text-g1");
  EXPECT_EQ(statement.support_status, "EXPERIMENTAL");
  EXPECT_EQ(statement.page_count, 3);
  EXPECT_EQ(statement.rows.size(), 9u);
  EXPECT_TRUE(result.inventory_complete());
}

TEST_F(ScotiaVisaRun, OneCentFailsTheValueCheck) {
  fixture::Document document = fixture::scotia_visa_statement(fixture::scotia_visa_ledger());
  // Page index 0 is the first page; the figure is looked up by its printed text, so the ledger has
  // to keep printing "123.45" there.
  const std::size_t row = fixture::word_index(document, 0, "123.45");
  // One cent is the smallest possible change, so a check that allowed any rounding slack would
  // miss it.
  document = fixture::with_text(document, 0, row, "123.46");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  const CheckResult* value = statement.check(VALUE_CHECK);
  // Stops before the pointer is dereferenced if the statement has no such check.
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << detailed_findings(statement);
}

}  // namespace
}  // namespace cw
