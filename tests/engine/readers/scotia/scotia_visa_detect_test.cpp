// Visa detection: the bank's name as a condition, three page-1 marks and the product
// line; the line functions it rests on.
#include <gtest/gtest.h>

#include "engine/readers/scotia/internal/scotia_visa.h"
#include "tests/support/word_at.h"

namespace cw::scotia_visa {
namespace {

using testing::word_at;

// Everything is printed by default, so first_page({}) is a full page and a case names just the
// marks it removes. Designated initialisers must follow the declaration order, and the case "no
// words" fills the five fields by position, so a new or moved field affects both.
struct Marks {
  bool name = true;
  bool period = true;
  bool payments = true;
  bool captions = true;
  bool product = true;
};

// The payments mark is three separate words on one line, label, operator and figure, and the
// captions are two words at one height. The cases below replace these words to show which part of
// a mark is needed.
std::vector<Word> first_page(const Marks& marks) {
  std::vector<Word> words;
  if (marks.name) words.push_back(word_at("Scotiabank", 48, 770, 60));
  if (marks.product) words.push_back(word_at("Scotia Momentum VISA* card", 48, 754, 120));
  if (marks.period) words.push_back(word_at("Statement Period Jan 5, 2024 - Feb 4, 2024", 48, 740, 180));
  if (marks.payments) {
    words.push_back(word_at("Payments/credits", 380, 676, 60));
    words.push_back(word_at("-", 445, 676, 4));
    words.push_back(word_at("$512.00", 530, 676, 40));
  }
  if (marks.captions) {
    words.push_back(word_at("DETAILS", 160, 660, 30));
    words.push_back(word_at("AMOUNT($)", 300, 660, 30));
  }
  return words;
}

// The acquisition string decides which reader may score the document: the two text layer values
// used below score with READER, the refused text layer with ROUTE_READER, and "ocr" with neither.
WordDocument document(std::vector<std::vector<Word>> pages, const std::string& acquisition = "text_layer") {
  return testing::word_document(std::move(pages), acquisition);
}

// The summary tables are compared by address, so each reader must point at the very object that
// SUMMARY() or SUMMARY_OCR() returns; an equal copy would fail here.
TEST(ScotiaVisaDetect, EachInstanceBuiltFromItsConstants) {
  EXPECT_EQ(READER.tolerance, LINE_TOLERANCE);
  EXPECT_EQ(READER.summary, &SUMMARY());
  EXPECT_EQ(ROUTE_READER.tolerance, LINE_TOLERANCE_OCR);
  EXPECT_EQ(ROUTE_READER.summary, &SUMMARY_OCR());
  EXPECT_EQ(READER.row_dates->rule, "date.scotia_visa_post_mmm_d_in_period");
  EXPECT_EQ(READER.required_controls,
            (std::set<ControlId>{ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits}));
}

// The bank's name is a gate: without it the score is 0.0 however many marks are present. With it,
// the period, payments, captions and product marks add 0.25 each.
TEST(ScotiaVisaDetect, Scores) {
  struct Case {
    const char* why;
    WordDocument document;
    double text;
    double route;
  };
  // Switches a mark off and adds substitute words in its stead, so a near miss is tested while the
  // rest of the page stays complete.
  const auto with = [](Marks marks, std::vector<Word> more) {
    std::vector<Word> words = first_page(marks);
    words.insert(words.end(), more.begin(), more.end());
    return words;
  };
  // A near miss costs its own quarter, 1.0 - 0.25 = 0.75. The product line counts from page 3, but
  // the period does not count from page 2. The panel's left edge is inclusive: a payments label at
  // 370 counts and one at 369 does not. The name must be whole and in the printed case, and the
  // legal name serves as well, even at the foot of the page.
  const Case cases[] = {
      {"no pages", document({}), 0.0, 0.0},
      {"every mark, text layer", document({first_page({})}), 1.0, 0.0},
      {"every mark, confirmed text layer", document({first_page({})}, "text_layer_ocr_confirmed"), 1.0, 0.0},
      {"every mark, refused text read by OCR", document({first_page({})}, "ocr_text_layer_refused"), 0.0, 1.0},
      {"every mark, a scan", document({first_page({})}, "ocr"), 0.0, 0.0},
      {"no bank name", document({first_page({.name = false})}), 0.0, 0.0},
      {"the name in capitals", document({with({.name = false}, {word_at("SCOTIABANK", 48, 780)})}), 0.0, 0.0},
      {"the name run on", document({with({.name = false}, {word_at("Scotiabanking", 48, 780)})}), 0.0, 0.0},
      {"the legal name", document({with({.name = false}, {word_at("The Bank of Nova Scotia", 48, 40, 100)})}), 1.0, 0.0},
      {"no product line", document({first_page({.product = false})}), 0.75, 0.0},
      {"the product on page 3 only", document({first_page({.product = false}), {}, {word_at("Scotia VISA card", 48, 754)}}),
       1.0, 0.0},
      {"the period on page 2 only", document({first_page({.period = false}), {word_at("Statement Period Jan 5, 2024 - Feb 4, 2024", 48, 740, 180)}}),
       0.75, 0.0},
      {"captions on two lines", document({with({.captions = false}, {word_at("DETAILS", 160, 660), word_at("AMOUNT($)", 300, 640)})}),
       0.75, 0.0},
      {"AMOUNT ($) with a space", document({with({.captions = false}, {word_at("DETAILS", 160, 660), word_at("AMOUNT ($)", 300, 660)})}),
       0.75, 0.0},
      {"payments without its operator", document({with({.payments = false}, {word_at("Payments/credits", 380, 676, 60),
                                                                            word_at("$512.00", 530, 676, 40)})}),
       0.75, 0.0},
      {"payments starting left of the panel", document({with({.payments = false}, {word_at("Payments/credits", 369, 676, 60),
                                                                                 word_at("-", 445, 676, 4),
                                                                                 word_at("$512.00", 530, 676, 40)})}),
       0.75, 0.0},
      {"payments starting at the panel", document({with({.payments = false}, {word_at("Payments/credits", 370, 676, 60),
                                                                            word_at("-", 445, 676, 4),
                                                                            word_at("$512.00", 530, 676, 40)})}),
       1.0, 0.0},
      {"the dollar sign a word of its own", document({with({.payments = false}, {word_at("Payments/credits", 380, 676, 60),
                                                                               word_at("-", 445, 676, 4), word_at("$", 520, 676, 4),
                                                                               word_at("512.00", 530, 676, 40)})}),
       0.75, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Exact comparison of doubles works here because multiples of 0.25 have exact binary values;
    // weights such as 0.1 would need a tolerance.
    EXPECT_EQ(READER.detect(c.document), c.text);
    EXPECT_EQ(ROUTE_READER.detect(c.document), c.route);
  }
  // Without its operator the payments label still marks the route's page.
  WordDocument routed = document({with({.payments = false}, {word_at("Payments/credits", 380, 676, 60),
                                                            word_at("$512.00", 530, 676, 40)})},
                                 "ocr_text_layer_refused");
  // The same two words cost READER a quarter in the table above, so 1.0 here shows that the route
  // counts the payments mark in full.
  EXPECT_EQ(ROUTE_READER.detect(routed), 1.0);
}

// could_detect is the looser question: two of the period, payments and captions marks are enough,
// and the bank's name is not required.
TEST(ScotiaVisaDetect, CouldDetectOnTwoOfThePageOneMarks) {
  struct Case {
    const char* why;
    Marks marks;
    bool text;
  };
  // In the first case period and payments remain, which makes two. In the second the name and the
  // product line are printed as well, yet only the period counts, so the answer is no.
  const Case cases[] = {
      {"two marks, no name", {.name = false, .captions = false, .product = false}, true},
      {"one mark", {.payments = false, .captions = false}, false},
      {"no words", {false, false, false, false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(READER.could_detect(document({first_page(c.marks)})), c.text);
    // These documents carry the default "text_layer" acquisition, so the route's reader declines
    // them even where two marks are present.
    EXPECT_FALSE(ROUTE_READER.could_detect(document({first_page(c.marks)})));
  }
  EXPECT_FALSE(READER.could_detect(document({})));
  // A first page with no words, the name and the product on a later page.
  EXPECT_EQ(READER.detect(document({{}, {word_at("Scotiabank", 48, 770), word_at("Scotia VISA card", 48, 754)}})), 0.25);
}

TEST(ScotiaVisaLines, LabelAndLeftMargin) {
  struct Case {
    const char* text;
    const char* label;
  };
  // An amount at the end is cut off along with its dollar sign or trailing minus, and outer spaces
  // go too, but the operator stays in the label. "$5,000" has no cents and is kept, and so is the
  // date "5/24".
  const Case cases[] = {
      {"Payments/credits - $1,234.56", "Payments/credits -"},
      {"Payments/credits - 1,234.56-", "Payments/credits -"},
      {"Credit limit $5,000", "Credit limit $5,000"},
      {"  Interest +  ", "Interest +"},
      {"Previous balance, Jan 5/24 $1,234.56", "Previous balance, Jan 5/24"},
  };
  for (const Case& c : cases) EXPECT_EQ(label(c.text), c.label) << c.text;

  // The left margin is inclusive at 40.0, so a word at 39.9 is dropped before it can become part
  // of a line.
  const Lines lines = lines_of({word_at("bar", 39.9, 700), word_at("kept", 40.0, 700)}, LINE_TOLERANCE);
  // The sizes are asserted because the next lines index into the result; an EXPECT would carry on
  // into an empty list.
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 1u);
  EXPECT_EQ(lines[0][0].text, "kept");
  EXPECT_TRUE(lines_of({}, LINE_TOLERANCE).empty());
}

}  // namespace
}  // namespace cw::scotia_visa
