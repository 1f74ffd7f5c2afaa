// TD Business Chequing statements through the whole run: a generated PDF's text layer,
// detection among the registered readers, the masthead band read by OCR, the checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/checks/vocabulary.h"
#include "engine/readers/registry.h"
#include "engine/readers/td/td_business.h"
#include "engine/run/parse_run.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_td_business.h"

namespace cw::td_business {
namespace {

using testing::findings;

class TdBusinessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named after the running test, so different tests do not share files. Removing
    // it first clears what an interrupted run may have left behind.
    folder_ = std::filesystem::temp_directory_path() / ("cw-tdbusiness-" + std::string(info->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path write(const fixture::Document& document) {
    // The file name is fixed, so a second write in one test replaces the first. A case must be run
    // before the next one is written, as the loop over the page marker cases does.
    const std::filesystem::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return path;
  }

  // The engine's services with the PDF text layer; OCR of the masthead band scripted
  // to read the logo as "TD" unless the real recogniser is wanted.
  static run::RunServices services(bool real_ocr) {
    // Starts from the engine's own services and replaces the extractor and, unless real_ocr is
    // set, the recogniser; the rest of the run stays as the engine sets it up.
    run::RunServices services = run::engine_services();
    services.extract_pdf = testing::text_layer_extractor();
    if (!real_ocr) {
      services.recognise_pages = [](const std::filesystem::path&, const run::PageRequest& request) {
        // A request without a top band fails the test, since the text layer supplies the rest of
        // the page. The expectation is not fatal, so the scripted answer is still returned.
        EXPECT_TRUE(request.top_band.has_value());
        // The answer is the same whatever the PDF shows: one page of 612 by 792 with a single box.
        // As y counts from the bottom, 735 to 770 lies near the top edge.
        return std::vector<OcrPage>{OcrPage{
            .number = 1,
            .width = 612,
            .height = 792,
            .boxes = {OcrBox{
                .x0 = 50, .y0 = 735, .x1 = 100, .y1 = 770, .text = "TD", .raw_text = "TD", .confidence = 0.99}}}};
      };
    }
    return services;
  }

  static RunResult run(const std::filesystem::path& path, bool real_ocr = false) {
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services(real_ocr));
  }

  std::filesystem::path folder_;
};

TEST_F(TdBusinessRun, ThreeInstancesRegisteredOnceEach) {
  for (const char* id : {"td-business-chequing-statement-g1", "td-business-chequing-statement-ocr-g1",
                         "td-business-chequing-statement-refused-text-ocr-g1"}) {
    SCOPED_TRACE(id);
    // Counting, and not just searching, catches an id that is registered twice as well as one that
    // is missing.
    int found = 0;
    for (const Reader* reader : READERS) found += reader->id == id ? 1 : 0;
    EXPECT_EQ(found, 1);
  }
}

TEST_F(TdBusinessRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result = run(write(fixture::td_business_statement(fixture::td_business_ledger())));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << findings(statement);
  // The profile id shows which instance was chosen: the text layer's, not one of its two OCR
  // siblings.
  EXPECT_EQ(statement.profile_id, "td-business-chequing-statement-g1");
  EXPECT_EQ(statement.page_count, 3);
  EXPECT_EQ(statement.rows.size(), 10u);
  EXPECT_TRUE(result.inventory_complete());
}

TEST_F(TdBusinessRun, OneCentOnPageTwoNamesThePage) {
  fixture::Document document = fixture::td_business_statement(fixture::td_business_ledger());
  // Document pages are indexed from 0 and reported pages from 1, so the figure changed at index 1
  // must come back as "page=2" in the check's detail.
  const std::size_t total = fixture::td_business_word(document, 1, "83.57");
  document = fixture::with_text(document, 1, total, "83.58");
  const RunResult result = run(write(document));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  const CheckResult* page = statement.check(PAGE_CONTROLS_CHECK);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->status, FAIL);
  EXPECT_EQ(page->detail, "page=2;count=2/2");
}

TEST_F(TdBusinessRun, FinalRowWithoutBalanceCannotPass) {
  fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
  // The last row is printed without its balance, which leaves no closing figure on that row. No
  // amount is wrong here, yet the statement has to fail, and with this very finding.
  ledger.final_balance = false;
  const RunResult result = run(write(fixture::td_business_statement(ledger)));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  EXPECT_NE(findings(statement).find("closing_balance_not_printed_on_final_row"), std::string::npos)
      << findings(statement);
}

// One statement page numbered "Page 1 of 1" and a page of cheque images after it that
// prints no marker: the cheque page is no transaction page and needs no number.
fixture::TdBusinessLedger one_numbered_page_ledger() {
  fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
  ledger.pages.resize(1);
  ledger.cheques.resize(1);
  ledger.unnumbered_cheque_page = true;
  return ledger;
}

fixture::Document without_marker(fixture::Document document, std::size_t page) {
  std::vector<fixture::TextItem>& words = document.pages.at(page).words;
  const auto marker = words.begin() + static_cast<std::ptrdiff_t>(fixture::td_business_word(document, page, "Page"));
  // The marker is four separate words, so the range runs from "Page" through the count. Erasing
  // shifts the later words of the page, and an index looked up earlier must be looked up again.
  // The document was passed by value, so the caller's copy keeps its marker.
  words.erase(marker, marker + 4);  // "Page", n, "of", m
  return document;
}

// The page's marker printing another page count: "Page n of <count>".
fixture::Document counted(fixture::Document document, std::size_t page, const std::string& count) {
  // Three words on from "Page" stands the count, past n and "of": with count "2", "Page 2 of 3"
  // becomes "Page 2 of 2".
  const std::size_t marker = fixture::td_business_word(document, page, "Page");
  return fixture::with_text(document, page, marker + 3, count);
}

std::size_t times(const std::string& text, std::string_view part) {
  std::size_t found = 0;
  // The search resumes behind each match, so matches do not overlap: "aa" is found twice in
  // "aaaa", at 0 and at 2. The part must not be empty, or the search would never advance.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
  return found;
}

TEST_F(TdBusinessRun, PageMarkersAreJudgedOnTransactionPages) {
  const fixture::Document genuine = fixture::td_business_statement(one_numbered_page_ledger());
  struct Case {
    const char* why;
    fixture::Document document;
    std::string_view disposition;
    bool marker_finding;
  };
  // The ledger's three pages print "of 3". In the last case the nested calls change page 1 to "1
  // of 1" and page 2 to "2 of 2", while page 3 keeps its own text.
  const Case cases[] = {
      {"page 1 of 1, then cheques without a marker", genuine, DISPOSITION_PASS, false},
      {"the same, one row a cent more",
       fixture::with_text(genuine, 0, fixture::td_business_word(genuine, 0, "183.40"), "183.41"), DISPOSITION_FAILED,
       false},
      // Where the statement numbers its pages, a transaction page without its number
      // cannot pass.
      {"page 2 of 3 not numbered", without_marker(fixture::td_business_statement(fixture::td_business_ledger()), 1),
       DISPOSITION_FAILED, true},
      // Two page counts: the pages cannot be told complete, said once.
      {"pages numbered 1 of 1, 2 of 2 and 3 of 3",
       counted(counted(fixture::td_business_statement(fixture::td_business_ledger()), 0, "1"), 1, "2"),
       DISPOSITION_FAILED, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(write(c.document));
    ASSERT_EQ(result.statements.size(), 1u);
    const StatementResult& statement = result.statements.front();
    EXPECT_EQ(statement.profile_id, "td-business-chequing-statement-g1");
    EXPECT_EQ(statement.disposition, c.disposition) << findings(statement);
    // Checked in both directions: a case without a marker finding must not show one, so the copy
    // that is a cent off fails for its amount and not for its page numbers.
    EXPECT_EQ(findings(statement).find("page_marker_unreadable") != std::string::npos, c.marker_finding)
        << findings(statement);
    // At most one finding of the page numbers.
    EXPECT_EQ(times(findings(statement), "page_marker_unreadable") + times(findings(statement), "statement_pages_"),
              c.marker_finding ? 1u : 0u)
        << findings(statement);
  }
}

}  // namespace
}  // namespace cw::td_business
