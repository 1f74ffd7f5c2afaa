// ATB detection by four page-1 marks behind the institution gate, the margin barcode
// left out of every line, and the route's line grouping on word level.
#include <gtest/gtest.h>

#include <utility>

#include "engine/readers/atb/atb_card.h"
#include "engine/readers/atb/atb_consolidated.h"
#include "engine/readers/atb/internal/atb_card.h"
#include "tests/support/reader_fixtures.h"
#include "tests/support/word_at.h"

namespace cw::atb_card {
namespace {

using Line = std::vector<Word>;

// The phrase's words from x0, 5 points a character and one blank of 2 points.
Line phrase(std::string_view text, double y0, double x0 = 40) {
  Line line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find(' ', start);
    if (stop == std::string_view::npos) stop = text.size();
    const std::string_view word = text.substr(start, stop - start);
    const double width = 5.0 * static_cast<double>(word.size());
    line.push_back(testing::word_at(word, x0, y0, width));
    x0 += width + 2;
    start = stop + 1;
  }
  return line;
}

Line page(std::initializer_list<Line> lines) {
  Line all;
  for (const Line& line : lines) all.insert(all.end(), line.begin(), line.end());
  return all;
}

TEST(AtbCardDetect, GateAndMarks) {
  const Line bank = phrase("ATB Financial", 100);
  const Line title = phrase("MONTHLY STATEMENT", 740);
  const Line period = phrase("DEC 16 to JAN 15, 2024", 720);
  const Line previous = phrase("Your previous balance $1.00", 600);
  const Line product = phrase("Mastercard BusinessCard", 700);
  struct Case {
    const char* why;
    Line words;
    double score;
  };
  const Case cases[] = {
      {"every mark", page({bank, title, period, previous, product}), 1.0},
      {"no institution", page({title, period, previous, product}), 0.0},
      {"the institution in capitals", page({phrase("ATB FINANCIAL", 100), title, period, previous, product}), 0.0},
      {"letters joined to its end", page({phrase("ATB Financials", 100), title, period, previous, product}), 0.0},
      {"the institution alone", bank, 0.0},
      {"the title alone", page({bank, title}), 0.25},
      {"title, period and previous balance", page({bank, title, period, previous}), 0.75},
      {"a plural title", page({bank, phrase("MONTHLY STATEMENTS", 740)}), 0.0},
      {"the title not first", page({bank, phrase("Your MONTHLY STATEMENT", 740)}), 0.0},
      {"no blank after the comma", page({bank, phrase("DEC 16 to JAN 15,2024", 720)}), 0.25},
      {"months in mixed case", page({bank, phrase("Dec 16 to Jan 15, 2024", 720)}), 0.0},
      {"a two-digit year", page({bank, phrase("DEC 16 to JAN 15, 24", 720)}), 0.0},
      {"the previous balance not first", page({bank, phrase("See Your previous balance", 600)}), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(READER.detect(testing::word_document({c.words})), c.score);
  }
  const Line all = page({bank, title, period, previous, product});
  EXPECT_EQ(READER.detect(WordDocument{.acquisition = "text_layer"}), 0.0);
  EXPECT_EQ(READER.detect(testing::word_document({all}, "ocr")), 0.0);
  EXPECT_EQ(OCR_READER.detect(testing::word_document({all})), 0.0);
  EXPECT_EQ(ROUTE_READER.detect(testing::word_document({all}, "ocr_text_layer_refused")), 1.0);
  EXPECT_TRUE(READER.read(WordDocument{.acquisition = "text_layer"}).empty());
  // The marks are sought on page 1 only.
  EXPECT_EQ(READER.detect(testing::word_document({Line{}, all})), 0.0);
}

TEST(AtbCardLines, BarcodeLeftOutAndRouteTolerance) {
  // On a 612-point page the barcode starts at 593.64.
  const Line words = {testing::word_at("A", 40, 600, 10), testing::word_at("|", 600, 600, 3),
                      testing::word_at("B", 590, 600, 3)};
  const std::vector<Line> text = lines(words, 612, "text_layer");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(line_text(text.front()), "A B");
  // Mid-heights 4 points apart: one line on OCR, two on a text layer.
  const Line apart = {testing::word_at("A", 40, 600, 10), testing::word_at("B", 60, 604, 10)};
  EXPECT_EQ(lines(apart, 612, "text_layer").size(), 2u);
  EXPECT_EQ(lines(apart, 612, "ocr").size(), 1u);
  EXPECT_EQ(lines(apart, 612, "ocr_text_layer_refused").size(), 1u);
}

// OCR boxes as a recogniser gives them: the captions before "Amount ($)" merged into
// one box still make a caption line; "Amount ($)" split in two does not.
TEST(AtbCardLines, CaptionsOnRecognisedBoxes) {
  const Line merged = {testing::word_at("Date Posted Description", 40, 600, 120),
                       testing::word_at("Amount ($)", 520, 600, 40)};
  const std::optional<Table> table = captions(merged);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->date_x0, 40);
  EXPECT_EQ(table->amount_x1, 560);
  const Line split = {testing::word_at("Date Posted Description", 40, 600, 120), testing::word_at("Amount", 520, 600, 25),
                      testing::word_at("($)", 547, 600, 13)};
  EXPECT_FALSE(captions(split).has_value());
  const Line joined = {testing::word_at("DatePosted Description", 40, 600, 120), testing::word_at("Amount ($)", 520, 600, 40)};
  EXPECT_FALSE(captions(joined).has_value());
}

}  // namespace
}  // namespace cw::atb_card

namespace cw::atb_card {
namespace {

// The consolidated statements' reader shares the institution but not the caption gate:
// on the BusinessCard's own fixture, on every route, it scores nothing at all.
TEST(AtbCardDetect, ConsolidatedReaderScoresNothingOnTheCardStatement) {
  const std::pair<const Reader*, const Reader*> routes[] = {{&READER, &atb_consolidated::READER},
                                                             {&OCR_READER, &atb_consolidated::OCR_READER},
                                                             {&ROUTE_READER, &atb_consolidated::ROUTE_READER}};
  for (const auto& [card, consolidated] : routes) {
    SCOPED_TRACE(card->id);
    const auto entry = fixture::reader_fixture(card->id);
    ASSERT_TRUE(entry.has_value());
    const WordDocument words = entry->words();
    EXPECT_EQ(card->detect(words), 1.0);
    EXPECT_EQ(consolidated->detect(words), 0.0);
  }
}

}  // namespace
}  // namespace cw::atb_card

namespace cw::atb_card {
namespace {

// The account line as the first engine may read it, one box: the colon or the blanks
// lost. The number keeps its printed form and its digits; the text layer's line must
// print the form as the layout does.
TEST(AtbCardIdentity, AccountLineAsTheEngineReadsIt) {
  struct Case {
    std::string_view read;
    std::optional<std::string> label;
  };
  const Case cases[] = {
      {"Account Number: 1234 xxxx xxxx 5678", "1234 xxxx xxxx 5678"},
      {"Account Number:1234 xxxx xxxx 5678", "1234 xxxx xxxx 5678"},
      {"Account Number1234 xxxx xxxx 5678", "1234 xxxx xxxx 5678"},
      {"Account Number 1234xxxx xxxx5678", "1234 xxxx xxxx 5678"},
      {"Account Number: 1234 xxxx xxx 5678", "1234 xxxx xxxx 5678"},
      {"Account Number 1234 xx xxxx 5678", std::nullopt},
      {"Account Number 1234 5678 xxxx 5678", std::nullopt},
      {"Account Number 1234 xxxx xxxx 56789", std::nullopt},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.read);
    Word box = testing::word_at(item.read, 40, 700, 160);
    box.source = WordSource::kOcr;
    const WordDocument ocr = testing::word_document({{box}}, "ocr");
    const ReadIdentity read = identity(ocr);
    ASSERT_EQ(read.account_label.has_value(), item.label.has_value());
    if (read.account_label) { EXPECT_EQ(read.account_label->value(), *item.label); }
  }
  const WordDocument text = testing::word_document({phrase("Account Number1234 xxxx xxxx 5678", 700)});
  EXPECT_FALSE(identity(text).account_label.has_value());
}

}  // namespace
}  // namespace cw::atb_card
