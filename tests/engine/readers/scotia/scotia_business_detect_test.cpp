// Detection: the page-1 marks, the legal name on some printed line, a masthead that
// names no other bank; and which pattern each route's instance asks for.
#include <gtest/gtest.h>

#include "engine/readers/scotia/scotia_business_account.h"
#include "tests/engine/readers/scotia/scotia_words.h"

namespace cw::scotia_business {
namespace {

using testing::word_at;
using testing::scotia::add;
using testing::scotia::box_words;
using testing::scotia::header_block;
using testing::scotia::table_header;

// Four marks, each worth a quarter of the score: dropping one gives 0.75, dropping two 0.5. They
// default to present, so a case names just the ones it takes away.
struct Marks {
  bool identity = true;
  bool heading = true;
  bool box = true;
  bool table = true;
};

// Lays the marks out at fixed heights, y growing upwards: heading at 640, summary box at 620,
// table header at 560. The legal name goes in last as a single word at y 36, far enough below the
// rest to be a line of its own.
std::vector<Word> page_one(const Marks& marks, const std::string& legal = "Registered trademarks of The Bank of Nova Scotia.") {
  std::vector<Word> words;
  if (marks.identity) add(words, header_block("Business Account", "12345 67890 12"));
  if (marks.heading) words.push_back(word_at("Account Summary for this Period:", 40, 640, 140));
  if (marks.box) add(words, box_words(620));
  if (marks.table) add(words, table_header(560));
  if (!legal.empty()) words.push_back(word_at(legal, 36, 36, 200));
  return words;
}

// Masthead words are kept apart from the page words, so a case can name a bank there without
// changing any printed line. The acquisition string alone decides which of the two readers may
// score the document.
WordDocument document(std::vector<std::vector<Word>> pages, const std::string& acquisition = "text_layer",
                      std::vector<std::string> masthead = {}) {
  WordDocument result = testing::word_document(std::move(pages), acquisition);
  for (const std::string& text : masthead) result.masthead.push_back(word_at(text, 40, 750, 100));
  return result;
}

// The legal names are compared by address: an instance must point at the very object its accessor
// returns, not at an equal copy, so the accessor has to hand out the same object on each call.
TEST(ScotiaDetect, EachInstanceBuiltFromItsConstants) {
  EXPECT_EQ(READER.tolerance, LINE_TOLERANCE);
  EXPECT_EQ(READER.legal_name, &LEGAL_NAME());
  EXPECT_EQ(OCR_READER.tolerance, LINE_TOLERANCE_OCR);
  EXPECT_EQ(OCR_READER.legal_name, &LEGAL_NAME_OCR());
  EXPECT_EQ(READER.detect_pages, 1);
  EXPECT_EQ(READER.row_dates->rule, "date.scotia_mm_dd_yyyy");
  EXPECT_EQ(READER.required_controls.size(), 6u);
  EXPECT_EQ(READER.period_join, PeriodJoin::kSameDay);
}

// Puts one document to both readers. Two kinds of condition show up: a wrong route, a missing
// legal name or a masthead naming another bank brings the score to zero, while a missing mark only
// lowers it.
TEST(ScotiaDetect, ScoresOnEachRoute) {
  struct Case {
    const char* why;
    WordDocument document;
    // Scores are multiples of a quarter, which a double holds exactly, so the test can compare
    // them with plain equality.
    double text_score;
    double ocr_score;
  };
  const Case cases[] = {
      {"no pages", document({}), 0.0, 0.0},
      {"all marks, text layer", document({page_one({})}), 1.0, 0.0},
      {"all marks, confirmed text layer", document({page_one({})}, "text_layer_ocr_confirmed"), 1.0, 0.0},
      {"all marks, recognised", document({page_one({})}, "ocr"), 0.0, 1.0},
      {"all marks, the declared OCR route", document({page_one({})}, "ocr_text_layer_refused"), 0.0, 0.0},
      {"legal name only on the last page", document({page_one({}, ""), {word_at("x", 40, 700)},
                                                     {word_at("The Bank of Nova Scotia", 36, 36, 100)}}), 1.0, 0.0},
      {"no legal name", document({page_one({}, "")}), 0.0, 0.0},
      {"legal name in capitals", document({page_one({}, "THE BANK OF NOVA SCOTIA")}), 0.0, 0.0},
      {"legal name broken over two lines", document({[] {
         // The halves stand at y 40 and 30, ten points apart and beyond the 2.0 tolerance. They
         // form two lines, and neither holds the whole name.
         std::vector<Word> words = page_one({}, "");
         words.push_back(word_at("The Bank of", 36, 40, 60));
         words.push_back(word_at("Nova Scotia", 36, 30, 60));
         return words;
       }()}), 0.0, 0.0},
      {"legal name and a full stop", document({page_one({}, "of The Bank of Nova Scotia.")}), 1.0, 0.0},
      {"legal name and an apostrophe", document({page_one({}, "The Bank of Nova Scotia's")}), 1.0, 0.0},
      {"legal name run together", document({page_one({}, "TheBank of Nova Scotia")}), 0.0, 0.0},
      {"legal name run on", document({page_one({}, "The Bank of Nova Scotiabank")}), 0.0, 0.0},
      {"a masthead naming another bank", document({page_one({})}, "text_layer", {"TD Canada Trust"}), 0.0, 0.0},
      {"a masthead naming Scotiabank", document({page_one({})}, "text_layer", {"Scotiabank"}), 1.0, 0.0},
      {"a masthead naming no bank", document({page_one({})}, "text_layer", {"Business"}), 1.0, 0.0},
      {"three marks", document({page_one({.box = false})}), 0.75, 0.0},
      {"two marks", document({page_one({.box = false, .table = false})}), 0.5, 0.0},
      {"no marks", document({page_one({false, false, false, false})}), 0.0, 0.0},
      {"the heading sharing its line", document({[] {
         // "(CAD)" at y 640 joins the heading's line, and the heading counts only when it has the
         // line to itself. With the box already left out, the score goes from 0.75 to 0.5.
         std::vector<Word> words = page_one({.box = false});
         words.push_back(word_at("(CAD)", 200, 640, 20));
         return words;
       }()}), 0.5, 0.0},
      {"marks only on page 2", document({page_one({false, false, false, false}), page_one({})}), 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(READER.detect(c.document), c.text_score);
    // The copy keeps the acquisition of the original, so both readers judge the same route.
    WordDocument recognised = c.document;
    EXPECT_EQ(OCR_READER.detect(recognised), c.ocr_score);
  }
}

// The same spellings go to both instances, each on its own route: spaces may vanish and the name
// may run on into further letters for the OCR pattern, while the text-layer pattern refuses them.
TEST(ScotiaDetect, TheRecognisedLegalNameMayLoseItsSpaces) {
  for (const char* legal : {"TheBank of Nova Scotia", "The Bank of Nova Scotiabank", "TheBankofNovaScotia"}) {
    SCOPED_TRACE(legal);
    EXPECT_EQ(OCR_READER.detect(document({page_one({}, legal)}, "ocr")), 1.0);
    EXPECT_EQ(READER.detect(document({page_one({}, legal)})), 0.0);
  }
}

// could_detect looks at the route and the page-1 marks but not at the legal name, so true does not
// promise a score: the page without the name passes here and gets 0.0 from detect. Three marks are
// enough, two are not.
TEST(ScotiaDetect, CouldDetectIsExactOnThePageOneMarks) {
  struct Case {
    const char* why;
    WordDocument first;
    bool text;
    bool ocr;
  };
  const Case cases[] = {
      {"no pages", document({}), false, false},
      {"all marks without the legal name", document({page_one({}, "")}), true, false},
      {"three marks", document({page_one({.heading = false})}), true, false},
      {"two marks", document({page_one({.heading = false, .box = false})}), false, false},
      {"three marks, recognised", document({page_one({.table = false})}, "ocr"), false, true},
      {"the declared OCR route", document({page_one({})}, "ocr_text_layer_refused"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(READER.could_detect(c.first), c.text);
    EXPECT_EQ(OCR_READER.could_detect(c.first), c.ocr);
  }
}

// The OCR instance groups lines at 5.0 points: captions that the text layer's 2.0
// splits over two lines are still one line to it.
TEST(ScotiaDetect, TheLineToleranceDecidesWhatIsOneLine) {
  std::vector<Word> words = page_one({.box = false});
  // The box is built outside page_one because one of its captions has to be moved before it joins
  // the page.
  std::vector<Word> box = box_words(620);
  // A shift of 3.0 lies between the two tolerances, 2.0 and 5.0. The text layer sees a broken
  // caption line and loses that mark, giving 0.75; OCR still sees one line and gives 1.0. Both
  // edges move together so that the word keeps its height.
  box[2].y0 -= 3.0;
  box[2].y1 -= 3.0;
  add(words, box);
  EXPECT_EQ(READER.detect(document({words})), 0.75);
  EXPECT_EQ(OCR_READER.detect(document({words}, "ocr")), 1.0);
}

}  // namespace
}  // namespace cw::scotia_business
