// Detection by the bank's web address and four marks of page 1; the table's caption
// line and the column a figure's right edge places it in.
#include <gtest/gtest.h>

#include "engine/readers/bmo/internal/bmo_business_statement.h"
#include "tests/engine/readers/bmo/bmo_words.h"

namespace cw::bmo_business_statement {
namespace {

using testing::word_document;
using testing::ending_at;
using testing::table_caption_line;
using testing::word_at;

// Splits the text at each space and sets the pieces on one baseline, 24 points apart from `x0`. An
// empty text gives one word with empty text, not an empty list.
std::vector<Word> words_of(const std::string& text, double x0, double y0) {
  std::vector<Word> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    // For the last word `find` returns npos; clamping it to the size makes `start` size + 1, which
    // ends the loop. "a b" has size 3, so the stops are 1 and 3 and `start` goes 0, 2, 4.
    const std::size_t stop = std::min(text.find(' ', start), text.size());
    words.push_back(word_at(text.substr(start, stop - start), x0, y0, 20));
    x0 += 24;
    start = stop + 1;
  }
  return words;
}

// The defaults describe a page with everything on it, and a case overrides just what it tests. An
// empty text drops its line, but the address word is placed whatever it holds, so the case without
// an address prints "Bank" instead.
struct Marks {
  std::string url = "www.bmo.com";
  std::string title = "Business Banking statement";
  std::string summary = "Summary of account";
  std::string details = "Transaction details";
  bool caption_line = true;
};

std::vector<Word> page_of(const Marks& marks) {
  std::vector<Word> words = {word_at(marks.url, 420, 710, 40)};
  // The first pair is spelled out to fix the element type; the bare braces after it could not be
  // deduced on their own.
  for (const auto& [text, y] : {std::pair{marks.title, 740.0}, {marks.summary, 640.0}, {marks.details, 620.0}}) {
    // `words_of` would turn an empty text into an empty word on the page, so the line has to be
    // skipped here.
    if (text.empty()) continue;
    for (const Word& word : words_of(text, 50, y)) words.push_back(word);
  }
  if (marks.caption_line) {
    for (const Word& word : table_caption_line()) words.push_back(word);
  }
  return words;
}

// Quarters are exact in binary, so the scores are compared without a tolerance. Title and summary
// heading give 2 x 0.25 = 0.5, and with the address missing even four marks give 0.0. The title
// may follow other words on its line; the summary heading may not.
TEST(BmoBusinessDetect, EachMarkCountsAQuarterOnceTheWebAddressIsPrinted) {
  struct Case {
    const char* why;
    Marks marks;
    double score;
  };
  const Case cases[] = {
      {"every mark", {}, 1.0},
      {"without the web address", {.url = "Bank"}, 0.0},
      {"the bare domain", {.url = "bmo.com"}, 1.0},
      {"the address in capitals", {.url = "WWW.BMO.COM"}, 0.0},
      {"a trailing full stop", {.url = "www.bmo.com."}, 0.0},
      {"a trailing slash", {.url = "bmo.com/"}, 0.0},
      {"a dot that is not a dot", {.url = "wwwxbmo.com"}, 0.0},
      {"another domain", {.url = "www.bmo.ca"}, 0.0},
      {"the title alone", {.summary = "", .details = "", .caption_line = false}, 0.25},
      {"title and summary heading", {.details = "", .caption_line = false}, 0.5},
      {"three marks", {.caption_line = false}, 0.75},
      {"the title after other words", {.title = "Your Business Banking statement"}, 1.0},
      {"the summary heading after another word", {.summary = "Your Summary of account"}, 0.75},
      {"the table heading in capitals", {.details = "TRANSACTION DETAILS"}, 0.75},
      {"the summary heading glued", {.summary = "Summaryofaccount"}, 0.75},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    EXPECT_EQ(detect(word_document({page_of(entry.marks)})), entry.score);
  }
}

TEST(BmoBusinessDetect, OnlyTheTextLayerRoutesAndOnlyPageOne) {
  EXPECT_EQ(detect(word_document({page_of({})}, "text_layer_ocr_confirmed")), 1.0);
  for (const char* route : {"ocr", "ocr_text_layer_refused", "table"}) {
    SCOPED_TRACE(route);
    EXPECT_EQ(detect(word_document({page_of({})}, route)), 0.0);
  }
  EXPECT_EQ(detect(word_document({})), 0.0);
  EXPECT_EQ(detect(word_document({{}})), 0.0);
  // The full set of marks on page 2 adds nothing when page 1 holds none.
  EXPECT_EQ(detect(word_document({{word_at("Statement", 50, 700)}, page_of({})})), 0.0);
  // The title's words on two lines are no title.
  std::vector<Word> split = page_of({.title = "Business Banking", .summary = "", .details = "", .caption_line = false});
  // 2.5 points below the title's other words at 740 is already another line. The address is still
  // on the page, so the 0.0 means no mark was found.
  split.push_back(word_at("statement", 50, 737.5));
  EXPECT_EQ(detect(word_document({split})), 0.0);
}

TEST(BmoBusinessDetect, CaptionLineCalibratesTheColumns) {
  const auto columns = header(table_caption_line());
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->date_x0, 50.0);
  EXPECT_EQ(columns->description_x0, 100.0);
  EXPECT_EQ(columns->debit_x1, 400.0);
  EXPECT_EQ(columns->credit_x1, 480.0);
  EXPECT_EQ(columns->balance_x1, 560.0);
  EXPECT_EQ(columns->header_y, 600.0);

  std::vector<Word> fourth = table_caption_line();
  fourth.push_back(ending_at("($)", 590, 600));
  std::vector<Word> no_balance = table_caption_line();
  // Index 6 depends on the word order of `table_caption_line()`; if that order changes, this
  // replaces a different caption.
  no_balance[6].text = "Total";
  std::vector<Word> other_first = table_caption_line();
  other_first.insert(other_first.begin(), word_at("Posted", 10, 600));
  for (const auto& line : {fourth, no_balance, other_first}) EXPECT_FALSE(header(line)) << line_text(line);
}

// The reach is 4 points to either side, ends included: 396.0 and 404.0 belong to the debit edge at
// 400, 404.01 to no column.
TEST(BmoBusinessDetect, FigureTakesTheColumnWhoseRightEdgeItShares) {
  const Columns columns = *header(table_caption_line());
  const struct {
    double x1;
    std::optional<MoneyColumn> column;
  } cases[] = {{396.0, MoneyColumn::debit},  {404.0, MoneyColumn::debit},   {404.01, std::nullopt},
               {404.5, std::nullopt},        {476.0, MoneyColumn::credit},  {564.0, MoneyColumn::balance},
               {564.01, std::nullopt},       {340.0, std::nullopt}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.x1);
    EXPECT_EQ(columns.column(ending_at("1.00", entry.x1, 500)), entry.column);
  }
  // Within reach of both the debit and the credit caption: the debit column.
  Columns close = columns;
  // 403 is then 3 points from both edges, so distance cannot decide between them.
  close.credit_x1 = 406.0;
  EXPECT_EQ(close.column(ending_at("1.00", 403.0, 500)), MoneyColumn::debit);
}

}  // namespace
}  // namespace cw::bmo_business_statement
