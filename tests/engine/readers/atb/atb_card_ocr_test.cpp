// The ATB card statement as the first engine boxes it: neighbouring words in one box,
// the account line among them, the stub's "Your new balance :" read with its colon
// glued on, and the panel's "Available credit on" boxed with its figure. Every page is
// read and the statement passes the shared checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/checks/check_statement.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/atb/atb_card.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"

namespace cw::atb_card {
namespace {

WordDocument ocr_words(const fixture::Document& document) {
  return fixture::to_word_document(
      document, fixture::WordOptions{.acquisition = "ocr", .ocr = fixture::OcrShape{.jitter = 0.4, .merge_gap = 4.0}});
}

// The stub's colon, the page's last, read onto the word before it.
fixture::Document colon_glued(fixture::Document document) {
  const std::vector<fixture::TextItem>& words = document.pages[0].words;
  std::size_t colon = words.size();
  for (std::size_t index = 1; index < words.size(); ++index) {
    if (words[index].text == ":") colon = index;
  }
  EXPECT_LT(colon, words.size());
  return fixture::merged(document, 0, colon - 1, colon);
}

// The panel's available credit, its label and figure in one box: the first engine boxes
// them so where a credit balance lifts the figure over the limit and it prints wider.
fixture::Document available_credit_boxed(fixture::Document document) {
  const std::vector<fixture::TextItem>& words = document.pages[0].words;
  const auto label = std::find_if(words.begin(), words.end(), [](const auto& word) { return word.text == "Available"; });
  EXPECT_NE(label, words.end());
  if (label == words.end()) return document;
  const auto at = static_cast<std::size_t>(label - words.begin());
  // "Available credit on JAN 15" and the figure after it.
  while (document.pages[0].words.at(at).text.find('$') == std::string::npos) {
    document = fixture::merged(document, 0, at, at + 1);
  }
  return document;
}

TEST(AtbCardOcr, PanelAndStubWordsBoxedTogether) {
  const fixture::Document printed = fixture::atb_card_statement(fixture::atb_card_ledger());
  for (const fixture::Document& document : {printed, colon_glued(printed), available_credit_boxed(printed)}) {
    const WordDocument words = ocr_words(document);
    const std::vector<ParsedStatement> parsed = OCR_READER.read(words);
    ASSERT_EQ(parsed.size(), 1u);
    for (const ReadFinding& finding : parsed.front().read_findings) {
      EXPECT_NE(finding.reason, "page_not_read") << finding.page.value_or(0);
    }
    const StatementResult result =
        check_statement(parsed.front(), OCR_READER, words, RunContext{}, "document_1", "CAD");
    EXPECT_EQ(result.disposition, DISPOSITION_PASS) << testing::findings(result);
  }
}

}  // namespace
}  // namespace cw::atb_card
