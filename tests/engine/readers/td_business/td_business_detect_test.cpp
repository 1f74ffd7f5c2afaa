/*
 * Builds small documents out of word boxes and checks the score detect gives them and the columns
 * header takes from a caption line. Four marks on the first page, the form code, the title, the
 * product and the caption line, are worth a quarter each, and the document's route can bring the
 * score to nil whatever the page shows.
 */
#include <gtest/gtest.h>

#include "engine/readers/td/internal/td_business.h"
#include "tests/engine/readers/td_business/td_words.h"

namespace cw::td_business {
namespace {

using testing::td_document;
using testing::word_at;

std::vector<Word> header_line(double y = 600) {
  return {word_at("DESCRIPTION", 50, y), word_at("CHEQUE/DEBIT", 280, y), word_at("DEPOSIT/CREDIT", 345, y),
          word_at("DATE", 430, y), word_at("BALANCE", 520, y)};
}

// Every mark on page 1: the form code in the margin, the title, the product, the header.
std::vector<Word> marked_page() {
  // The starting page for both detect tests: it scores 1.0 as it stands, so any lower score comes
  // from the single thing a test changes.
  std::vector<Word> words = header_line();
  for (Word word : {word_at("TDCDA1034", 10, 400), word_at("Statement", 400, 750), word_at("of", 440, 750),
                    word_at("Account", 460, 750), word_at("BUSINESS", 50, 700), word_at("CHEQUING", 80, 700)}) {
    words.push_back(word);
  }
  return words;
}

TEST(TdBusinessDetect, ScoresMarksOfThePageItsRoutesOnly) {
  EXPECT_EQ(detect(td_document({marked_page()})), 1.0);
  EXPECT_EQ(detect(td_document({marked_page()}, "text_layer_ocr_confirmed")), 1.0);
  for (const char* route : {"ocr", "ocr_text_layer_refused", "table"}) {
    SCOPED_TRACE(route);
    EXPECT_EQ(detect(td_document({marked_page()}, route)), 0.0);
  }
  // A document without pages and a page without words both score nil.
  EXPECT_EQ(detect(td_document({})), 0.0);
  EXPECT_EQ(detect(td_document({{}})), 0.0);
  // Marks on page 2 count for nothing.
  EXPECT_EQ(detect(td_document({{word_at("x", 50, 50)}, marked_page()})), 0.0);
}

TEST(TdBusinessDetect, EachMarkCountsAQuarter) {
  struct Case {
    const char* why;
    const char* replaced;
    const char* by;
    double score;
  };
  // Each case spoils one word and so loses one mark: 1.0 - 0.25 = 0.75, a value a double holds
  // exactly, so EXPECT_EQ is enough. The date and credit captions belong to the same mark, so
  // spoiling either costs the same quarter.
  const Case cases[] = {
      {"letter before the form code", "TDCDA1034", "XTDCDA1034", 0.75},
      {"form code without its digit", "TDCDA1034", "TDCDA", 0.75},
      {"title in capitals", "Statement", "STATEMENT", 0.75},
      {"product in mixed case", "CHEQUING", "Chequing", 0.75},
      {"date caption with a colon", "DATE", "DATE:", 0.75},
      {"credit caption split", "DEPOSIT/CREDIT", "DEPOSIT", 0.75},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    // A fresh copy for each case keeps the spoiled words from adding up.
    std::vector<Word> words = marked_page();
    for (Word& word : words) {
      if (word.text == entry.replaced) word.text = entry.by;
    }
    EXPECT_EQ(detect(td_document({words})), entry.score);
  }
}

TEST(TdBusinessHeader, ColumnsFromTheCaptionsTheLaterOfTwoWins) {
  std::vector<Word> line = header_line();
  line.push_back(word_at("DATE", 600, 600));
  const auto columns = header(line);
  ASSERT_TRUE(columns.has_value());
  EXPECT_EQ(columns->date_x0, 600);
  // Two captions out of five give no columns at all, not a partly filled set.
  EXPECT_FALSE(header({word_at("DESCRIPTION", 50, 600), word_at("DATE", 430, 600)}).has_value());
}

}  // namespace
}  // namespace cw::td_business
