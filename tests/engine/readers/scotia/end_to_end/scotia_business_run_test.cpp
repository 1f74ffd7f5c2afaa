// Scotiabank business account statements through the whole run: a generated PDF's text
// layer, detection among the registered readers, the logo band read by a scripted OCR,
// the checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/readers/registry.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_scotia_business.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw {
namespace {

using testing::detailed_findings;

namespace fs = std::filesystem;

// Drives generated statements from PDF bytes to a verdict and checks what comes out. A test builds
// a ledger, turns it into a document, may alter one figure, and passes it to run(), which writes
// the PDF into folder_ and parses it with a scripted text extractor and a scripted page
// recogniser. SetUp must have created folder_ before run() writes there, and TearDown deletes it.
// The registry test skips this path and inspects READERS directly.
class ScotiaBusinessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name gives each test in this fixture its own folder, so two tests running in
    // parallel cannot overwrite each other's statement.pdf.
    folder_ = fs::temp_directory_path() / ("cw-scotia-business-" + std::string(info->name()));
    // Clears what an interrupted earlier run left behind; remove_all does not fail when the path
    // is missing.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The engine's services with the PDF text layer and the masthead band's OCR scripted
  // to read the logo.
  RunResult run(const fixture::Document& document, std::optional<std::string> currency = "CAD") {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    run::RunServices services = run::engine_services();
    services.extract_pdf = testing::text_layer_extractor();
    services.recognise_pages = [](const fs::path&, const run::PageRequest& request) {
      // Checks that recognition was asked for a top band. EXPECT rather than ASSERT, since
      // ASSERT's bare return would not compile in a lambda that returns a value.
      EXPECT_TRUE(request.top_band.has_value());
      // The answer is the same whatever the request: page 1 alone, with one word lying 24 to 48
      // units from the y = 792 edge.
      return std::vector<OcrPage>{OcrPage{.number = 1,
                                          .width = 612,
                                          .height = 792,
                                          .boxes = {OcrBox{.x0 = 40,
                                                           .y0 = 744,
                                                           .x1 = 160,
                                                           .y1 = 768,
                                                           .text = "Scotiabank",
                                                           .raw_text = "Scotiabank",
                                                           .confidence = 0.99}}}};
    };
    // With nullopt as currency nothing is asserted, so the run has to find the currency on the
    // page.
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = currency})}, services);
  }

  fs::path folder_;
};

TEST_F(ScotiaBusinessRun, BothInstancesRegisteredWithTheirRoutesAndStatuses) {
  struct Case {
    const char* id;
    std::set<Acquisition> acquisitions;
    SupportStatus status;
  };
  const Case cases[] = {
      {"scotia-business-account-statement-text-g1",
       {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
       SupportStatus::kSupported},
      {"scotia-business-account-statement-ocr-g1", {Acquisition::kOcr}, SupportStatus::kExperimental},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Counting matches instead of stopping at the first makes a duplicated id fail with 2. It also
    // makes a missing id fail with 0, where the expectations inside the loop would otherwise never
    // run.
    int found = 0;
    for (const Reader* reader : READERS) {
      if (reader->id != c.id) continue;
      ++found;
      // Compares whole sets, so an extra route fails just as a missing one does.
      EXPECT_EQ(reader->acquisitions, c.acquisitions);
      EXPECT_EQ(reader->status, c.status);
      EXPECT_EQ(reader->institution, "scotiabank");
      EXPECT_TRUE(reader->masthead_ocr);
      EXPECT_TRUE(reader->page_controls);
    }
    EXPECT_EQ(found, 1);
  }
}

TEST_F(ScotiaBusinessRun, GeneratedStatementPassesWithTheInstitutionFromTheMasthead) {
  const RunResult result = run(fixture::scotia_business_statement(fixture::scotia_business_ledger()));
  // Must stop the test here, because front() on an empty vector is undefined.
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << detailed_findings(statement);
  EXPECT_EQ(statement.profile_id, "scotia-business-account-statement-text-g1");
  EXPECT_EQ(statement.support_status, "SUPPORTED");
  EXPECT_EQ(statement.page_count, 3);
  EXPECT_EQ(statement.rows.size(), 11u);
  ASSERT_TRUE(statement.identity.has_value());
  // This is the spelling scripted in run(), not the lower-case "scotiabank" that the reader
  // carries as its institution.
  EXPECT_EQ(statement.identity->institution_family.value, "Scotiabank");
  EXPECT_TRUE(result.inventory_complete());
}

TEST_F(ScotiaBusinessRun, OneCentOnPageTwoFailsTheValueAndThatPagesBox) {
  fixture::Document document = fixture::scotia_business_statement(fixture::scotia_business_ledger());
  // Pages are counted from zero here, so index 1 is the page that the check's detail calls
  // "page=2".
  const std::size_t row = fixture::word_index(document, 1, "215.55");
  // Only this one figure moves by a cent; the totals printed elsewhere keep their values, so the
  // rows no longer add up to them.
  document = fixture::with_text(document, 1, row, "215.56");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  const CheckResult* value = statement.check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << detailed_findings(statement);
  const CheckResult* page = statement.check(PAGE_CONTROLS_CHECK);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->status, FAIL);
  // A missing detail becomes an empty string, in which find returns npos, so the expectation fails
  // instead of throwing.
  EXPECT_NE(page->detail.value_or("").find("page=2"), std::string::npos) << page->detail.value_or("");
}

TEST_F(ScotiaBusinessRun, TheUsDollarProductPrintsItsCurrency) {
  fixture::ScotiaBusinessLedger ledger = fixture::scotia_business_ledger();
  ledger.product = "U.S. Dollar Business Account";
  // Passing nullopt replaces run()'s default "CAD"; with that assertion in place the printed
  // currency would not be the only source.
  const RunResult result = run(fixture::scotia_business_statement(ledger), std::nullopt);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << detailed_findings(statement);
  ASSERT_TRUE(statement.identity.has_value()) << detailed_findings(statement);
  EXPECT_EQ(currency_value(statement.identity->currency), "USD");
  EXPECT_EQ(statement.identity->currency_source(), "printed");
}

}  // namespace
}  // namespace cw
