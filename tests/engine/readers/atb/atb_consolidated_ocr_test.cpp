// The ATB consolidated reader on the generated statement as the first engine boxes it:
// runs of printed words in one box ("Jan 3", the whole account line, "(6 items)"), the
// label repair's "Closing", a lone "=" or "+" not read, a "-" read onto its figure.
// Judged by the shared checks: the statement as printed passes however the engine
// boxed it, and the same statement one cent off does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/checks/check_statement.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/atb/atb_consolidated.h"
#include "engine/readers/atb/internal/atb_consolidated.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"

namespace cw::atb_consolidated {
namespace {

using testing::findings;

// Words one blank apart share a box; the summary's operators and the columns do not.
constexpr double kMergeGap = 4.0;

using DocumentChange = std::function<fixture::Document(fixture::Document)>;
using WordsChange = std::function<WordDocument(WordDocument)>;

WordDocument ocr_words(const fixture::Document& document) {
  return fixture::to_word_document(document,
                                   fixture::WordOptions{.acquisition = "ocr",
                                                        .ocr = fixture::OcrShape{.jitter = 0.4, .merge_gap = kMergeGap}});
}

fixture::Document as_printed(fixture::Document document) { return document; }

// The label repair's reading of the closing line.
fixture::Document closing_capitalised(fixture::Document document) {
  return fixture::with_text(document, 0, fixture::word_index(document, 0, "closing"), "Closing");
}

// The first account's debits figure with the "-" printed before it read onto it.
fixture::Document minus_on_the_debits_figure(fixture::Document document) {
  const std::size_t minus = fixture::word_index(document, 0, "-");
  return fixture::merged(document, 0, minus, minus + 1);
}

// The first account's closing balance with the "=" printed before it read onto it,
// no blank between them ("=$833.00").
fixture::Document equals_on_the_closing_figure(fixture::Document document) {
  const std::size_t equals = fixture::word_index(document, 0, "=");
  auto& words = document.pages[0].words;
  words[equals].text += words[equals + 1].text;
  words[equals].align = fixture::Align::kLeft;
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(equals) + 1);
  return document;
}

WordsChange without_boxes(std::string text) {
  return [text](WordDocument words) {
    for (PageWords& page : words.pages) {
      std::erase_if(page.words, [&](const Word& word) { return word.text == text; });
    }
    return words;
  };
}

WordDocument unchanged(WordDocument words) { return words; }

StatementResult first_statement(const WordDocument& words) {
  const std::vector<ParsedStatement> parsed = OCR_READER.read(words);
  if (parsed.empty()) return StatementResult{};
  return check_statement(parsed.front(), OCR_READER, words, RunContext{}, "document_1", "CAD");
}

TEST(AtbConsolidatedOcr, StatementPassesHoweverTheEngineBoxedIt) {
  struct Case {
    std::string_view name;
    DocumentChange printed;
    WordsChange read;
  };
  const Case cases[] = {
      {"runs of words in one box", as_printed, unchanged},
      {"closing capitalised by the label repair", closing_capitalised, unchanged},
      {"lone equals sign not read", as_printed, without_boxes("=")},
      {"lone plus sign not read", as_printed, without_boxes("+")},
      {"lone minus not read", as_printed, without_boxes("-")},
      {"minus read onto its figure", minus_on_the_debits_figure, unchanged},
      {"equals sign read onto the closing figure", equals_on_the_closing_figure, unchanged},
  };
  const fixture::Document printed = fixture::atb_consolidated_statement(fixture::atb_consolidated_ledger());
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    const WordDocument words = item.read(ocr_words(item.printed(printed)));
    EXPECT_EQ(OCR_READER.detect(words), 1.0);
    const std::vector<ParsedStatement> parsed = OCR_READER.read(words);
    ASSERT_FALSE(parsed.empty());
    const ParsedStatement& statement = parsed.front();
    ASSERT_TRUE(statement.identity.product && statement.identity.account_label && statement.identity.period_start &&
                statement.identity.period_end);
    EXPECT_EQ(statement.identity.product->value(), "Business Operating Account");
    EXPECT_EQ(statement.identity.account_label->value(), "01234-567 12345678901");
    EXPECT_EQ(statement.identity.period_start->value(), *make_date(2025, 1, 1));
    EXPECT_EQ(statement.identity.period_end->value(), *make_date(2025, 1, 31));
    const StatementResult result = check_statement(statement, OCR_READER, words, RunContext{}, "document_1", "CAD");
    EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
  }
}

TEST(AtbConsolidatedOcr, OneCentOffDoesNotPass) {
  const fixture::Document printed = fixture::atb_consolidated_statement(fixture::atb_consolidated_ledger());
  struct Case {
    std::string_view name;
    std::string figure;
    // Which printing of the figure on page 1, counted from 0.
    int occurrence;
  };
  // A row's amount, the summary's debits total, its closing balance (printed first in
  // the overview, which restates it).
  const Case cases[] = {
      {"row amount", "412.35", 0}, {"debits total", "$3,668.25", 0}, {"closing balance", "$833.00", 1}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    std::size_t at = 0;
    for (int seen = -1; at < printed.pages[0].words.size(); ++at) {
      if (printed.pages[0].words[at].text == item.figure && ++seen == item.occurrence) break;
    }
    ASSERT_LT(at, printed.pages[0].words.size());
    const fixture::Document twin =
        closing_capitalised(fixture::with_text(printed, 0, at, fixture::one_cent_more(item.figure)));
    const StatementResult result = first_statement(without_boxes("=")(ocr_words(twin)));
    EXPECT_NE(result.disposition, DISPOSITION_PASS) << findings(result);
  }
}

// A box holding a figure the reader does not read is still a figure nothing accounts for.
TEST(AtbConsolidatedOcr, FigureInsideABoxIsCounted) {
  fixture::Document printed = fixture::atb_consolidated_statement(fixture::atb_consolidated_ledger());
  const std::size_t description = fixture::word_index(printed, 0, "ENMAX");
  printed = fixture::with_text(printed, 0, description, "ENMAX 19.99");
  const StatementResult result = first_statement(ocr_words(printed));
  EXPECT_NE(result.disposition, DISPOSITION_PASS) << findings(result);
}

}  // namespace
}  // namespace cw::atb_consolidated
