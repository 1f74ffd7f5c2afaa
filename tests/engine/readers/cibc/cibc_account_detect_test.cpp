// Detection of the account statement by its three page-1 marks, on each route.
#include <gtest/gtest.h>

#include "engine/readers/cibc/cibc_account.h"
#include "tests/engine/readers/cibc/cibc_words.h"

namespace cw::cibc_account {
namespace {

using testing::append;
using testing::at;
using testing::Line;

// The words leave small gaps, such as 70 to 74 after the first one, which lets a test slip in a
// further word without an overlap.
Line title(double y0 = 740) { return {at("CIBC", 40, y0, 30), at("Account", 74, y0, 50), at("Statement", 128, y0, 60)}; }
Line opening(double y0 = 600) {
  return {at("Opening", 40, y0, 30), at("balance", 72, y0, 30), at("on", 104, y0, 8),  at("Dec", 114, y0, 14),
          at("1,", 130, y0, 8),      at("2024", 140, y0, 18),   at("$1,234.56", 280, y0, 40)};
}
Line caption(double y0 = 500) {
  return {at("Date", 40, y0, 18),     at("Description", 92, y0, 40), at("Withdrawals", 330, y0, 45),
          at("($)", 377, y0, 13),     at("Deposits", 430, y0, 30),   at("($)", 462, y0, 13),
          at("Balance", 520, y0, 30), at("($)", 552, y0, 13)};
}

// Joins the lines into one page in the order given. The lines are told apart only by their
// heights.
Line page_of(std::initializer_list<Line> lines) {
  Line page;
  for (const Line& line : lines) append(page, line);
  return page;
}

TEST(CibcAccountDetect, ScoresPageOneByItsThreeMarks) {
  Line lower_i = title();
  lower_i[0].text = "CiBC";
  Line word_before = title();
  word_before.insert(word_before.begin(), at("My", 10, 740, 20));
  Line word_between = title();
  // The added word is 1 point wide so that it fits between 70 and 74, the end of the first title
  // word and the start of the second.
  word_between.insert(word_between.begin() + 1, at("Business", 72, 740, 1));
  Line caption_extra = caption();
  caption_extra.push_back(at("1", 580, 500, 5));
  Line raised = title();
  // Both edges move together, so the word keeps its height and only its position changes.
  raised[2].y0 += 3.0;
  raised[2].y1 += 3.0;
  Line label_x = opening();
  label_x.push_back(at("x", 330, 600, 5));
  Line month_caps = opening();
  month_caps[3].text = "DEC";
  struct Case {
    const char* why;
    Line page;
    std::string acquisition;
    double score;
  };
  // Each mark is worth one third, so one broken mark gives 2/3 and the other two still count. The
  // opening balance line is looser than the other two: a word to the right of its figure does no
  // harm, while a word before the title or after the caption spoils that mark. An unsuitable route
  // gives 0 even with all three marks present.
  const Case cases[] = {
      {"every mark", page_of({title(), opening(), caption()}), "text_layer", 1.0},
      {"without the caption", page_of({title(), opening()}), "text_layer", 2.0 / 3},
      {"the caption alone", page_of({caption()}), "text_layer", 1.0 / 3},
      {"a route the instance does not read", page_of({title(), opening(), caption()}), "ocr", 0.0},
      {"a word before the title", page_of({word_before, opening(), caption()}), "text_layer", 2.0 / 3},
      {"a word inside the title on a text route", page_of({word_between, opening(), caption()}), "text_layer",
       2.0 / 3},
      {"a word after the caption", page_of({title(), opening(), caption_extra}), "text_layer", 2.0 / 3},
      {"CiBC on a text route", page_of({lower_i, opening(), caption()}), "text_layer", 2.0 / 3},
      // A word 3.0 points off its line splits the title at the text tolerance of 2.0.
      {"a title word 3.0 points high", page_of({raised, opening(), caption()}), "text_layer", 2.0 / 3},
      {"a word right of the figure", page_of({title(), label_x, caption()}), "text_layer", 1.0},
      {"a month in capitals", page_of({title(), month_caps, caption()}), "text_layer", 2.0 / 3},
      {"a first page without words", {}, "text_layer", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(READER.detect(testing::word_document({c.page}, c.acquisition)), c.score);
  }
  // A document without pages differs from the last case above, which has one page without words.
  // Both must score 0.
  EXPECT_EQ(READER.detect(WordDocument{.acquisition = "text_layer"}), 0.0);
}

TEST(CibcAccountDetect, OcrRoutesAllowTheirTitleAndTolerance) {
  Line lower_i = title();
  lower_i[0].text = "CiBC";
  Line word_between = title();
  word_between.insert(word_between.begin() + 1, at("Business", 72, 740, 1));
  Line raised = title();
  raised[2].y0 += 3.0;
  raised[2].y1 += 3.0;
  // Each OCR reader is tried on its own route and must give the full score to the three title
  // variants that cost the text reader a third: the misread letter, the further word and the word
  // 3.0 points high.
  for (const Reader* reader : {&OCR_READER, &ROUTE_READER}) {
    const std::string route = reader == &OCR_READER ? "ocr" : "ocr_text_layer_refused";
    SCOPED_TRACE(route);
    for (const Line& shown : {lower_i, word_between, raised}) {
      EXPECT_DOUBLE_EQ(reader->detect(testing::word_document({page_of({shown, opening(), caption()})}, route)), 1.0);
    }
    // The marks are perfect here, so the 0 comes from the route alone. It keeps the OCR readers
    // from claiming a text-layer document.
    EXPECT_EQ(reader->detect(testing::word_document({page_of({title(), opening(), caption()})}, "text_layer")), 0.0);
  }
}

}  // namespace
}  // namespace cw::cibc_account
