/*
 * Renders the generated default TD Visa statement to a PDF file and reads it back along two roads.
 * The first goes through the whole parse run and checks the verdict, the reader chosen and the
 * counts. The second stops after text extraction and compares the words with those the word
 * emitter makes straight from the same document. Both put their PDF in a temporary directory that
 * lives only as long as the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"
// The text layer and the readers name their money shapes alike, so this file stays
// clear of the reader headers.
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

class TdVisaEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so the two tests never share a directory within a run,
    // even in separate processes.
    directory_ = fs::temp_directory_path() /
                 ("td_visa_e2e_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path path = directory_ / name;
    fixture::write_bytes(path, bytes);
    return path;
  }

  fs::path directory_;
};

TEST_F(TdVisaEndToEndTest, TextLayerPdfReadsToPass) {
  const fixture::Document document = fixture::td_visa_statement(fixture::default_td_visa_ledger());
  const fs::path path = write("statement.pdf", fixture::to_pdf(document));
  // The caller asserts the currency here; the reader's identity for this statement carries none.
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, text_layer_services());
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  // Gathered so that a failed verdict prints its reasons.
  std::string findings;
  for (const Finding& finding : statement.findings)
    findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
  EXPECT_EQ(statement.disposition, "PASS") << findings;
  EXPECT_EQ(statement.profile_id, "td-visa-statement-text-g1");
  EXPECT_EQ(statement.support_status, "SUPPORTED");
  EXPECT_EQ(statement.rows.size(), 11u);
  EXPECT_EQ(statement.page_count, 3);
}

TEST_F(TdVisaEndToEndTest, PdfTextLayerGivesTheWordsOfTheWordEmitter) {
  const fixture::Document document = fixture::td_visa_statement(fixture::default_td_visa_ledger());
  const fs::path path = write("statement.pdf", fixture::to_pdf(document));
  const WordDocument from_pdf = from_tokens(extract_input(path.string(), "document_1").document);
  const WordDocument direct = fixture::to_word_document(document);
  ASSERT_EQ(from_pdf.page_count(), direct.page_count());
  for (std::size_t page = 0; page < direct.pages.size(); ++page) {
    SCOPED_TRACE(page);
    // One text can be printed several times on a page, so each text keeps all its words and
    // position decides between them.
    std::multimap<std::string, const Word*> expected;
    for (const Word& word : direct.pages[page].words) expected.emplace(word.text, &word);
    // The loop below looks up only the PDF's words, so a word lost in extraction shows up in this
    // count alone.
    ASSERT_EQ(from_pdf.pages[page].words.size(), expected.size());
    for (const Word& word : from_pdf.pages[page].words) {
      const auto range = expected.equal_range(word.text);
      // A word counts as placed when both side edges lie within half a point and y0 within one: an
      // expected x0 of 40.0 accepts 40.3 but not 40.6.
      const bool placed = std::any_of(range.first, range.second, [&](const auto& entry) {
        return std::abs(entry.second->x0 - word.x0) < 0.5 && std::abs(entry.second->x1 - word.x1) < 0.5 &&
               std::abs(entry.second->y0 - word.y0) < 1.0;
      });
      EXPECT_TRUE(placed) << word.text << " at " << word.x0 << "," << word.y0;
    }
  }
}

}  // namespace
}  // namespace cw::testing
