// ATB consolidated detection: four marks behind a caption-line gate, each instance on
// its own routes, and the answer for a scan whose leading page alone is recognised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/readers/atb/internal/atb_consolidated.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "tests/engine/readers/card_words.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/reader_fixtures.h"

namespace cw::atb_consolidated {
namespace {

using testing::card_word;

// One printed line per text, 12 points apart from the top, words 5 points per letter.
WordDocument document_of(const std::vector<std::string>& texts, std::string acquisition = "text_layer") {
  // Words follow one another from x 60 with a gap of 3 points, so "Your balance" puts "Your" at 60
  // to 80 and starts "balance" at 83. All lines land on a single page, in the order of `texts`.
  std::vector<Word> words;
  double y = 760.0;
  for (const std::string& text : texts) {
    double x = 60.0;
    std::size_t start = 0;
    while (start < text.size()) {
      // On the last word `find` returns npos, and the minimum turns that into the end of the text.
      // Two blanks in a row make `stop` equal `start`, so no empty word is added and x does not
      // move.
      std::size_t stop = std::min(text.find(' ', start), text.size());
      if (stop > start) {
        const double width = 5.0 * static_cast<double>(stop - start);
        words.push_back(card_word(text.substr(start, stop - start), x, y, width));
        x += width + 3.0;
      }
      start = stop + 1;
    }
    // The longest case in this test has 45 lines, so its last line lies at 760 - 44 * 12 = 232,
    // still well above zero.
    y -= 12.0;
  }
  return WordDocument{.document_ref = "d",
                      .content_digest = std::string(64, '0'),
                      .acquisition = std::move(acquisition),
                      .pages = {testing::card_page(std::move(words))}};
}

// document_of splits at blanks, so each "account ($)" reaches the detector as two words and the
// gate has to open on that split form.
const std::string kCaption = "Date Description account ($) account ($) Balance ($)";
const std::string kForward = "Your balance forward on Jan 1, 2025 $5.00";

TEST(AtbConsolidatedDetect, MarksBehindTheCaptionGate) {
  struct Case {
    const char* why;
    std::vector<std::string> lines;
    double score;
  };
  const std::vector<std::string> filler(12, "Nothing here");
  std::vector<std::string> late_title = filler;
  late_title.push_back("Consolidated Statement");
  late_title.insert(late_title.end(), {"Your ATB Financial Branch", "A summary of Deposit Account", kForward, kCaption});
  std::vector<std::string> late_branch(40, "Nothing here");
  late_branch.insert(late_branch.begin(), "Consolidated Statement");
  late_branch.insert(late_branch.end(), {"Your ATB Financial Branch", "A summary of Deposit Account", kForward, kCaption});
  // Each mark is worth a quarter, so 0.75 means exactly one was missed. The caption line is no
  // mark but a condition: without it four good marks still give 0.0, as the second case shows.
  const Case cases[] = {
      {"all four marks and the caption line",
       {"Consolidated Statement", "Your ATB Financial Branch", "A summary of Deposit Account", kForward, kCaption},
       1.0},
      {"all four marks, no caption line",
       {"Consolidated Statement", "Your ATB Financial Branch", "A summary of Deposit Account", kForward},
       0.0},
      {"no balance-forward line",
       {"Consolidated Statement", "Your ATB Financial Branch", "A summary of Deposit Account", kCaption},
       0.75},
      {"the title with more words on its line",
       {"Consolidated Statement 2025", "Your ATB Financial Branch", "A summary of Deposit Account", kForward, kCaption},
       0.75},
      {"the branch caption inside a longer line counts",
       {"Consolidated Statement", "Visit Your ATB Financial Branch today", "A summary of Deposit Account", kForward,
        kCaption},
       1.0},
      {"the branch caption run on into further letters does not",
       {"Consolidated Statement", "Your ATB Financial Branches", "A summary of Deposit Account", kForward, kCaption},
       0.75},
      {"the forward line with its month in full",
       {"Consolidated Statement", "Your ATB Financial Branch", "A summary of Deposit Account",
        "Your balance forward on January 1, 2025 $5.00", kCaption},
       0.75},
      {"the title as the 13th line", late_title, 0.75},
      {"the branch caption on line 42", late_branch, 0.75},
      {"the foreign-currency caption over two lines",
       {"Consolidated Statement", "Your ATB Financial Branch", "A summary of Deposit Account", kForward,
        "account ($) account ($) Balance ($)", "Date Description USD USD USD"},
       1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Quarters are exact in binary floating point, so the scores can be compared with plain
    // equality.
    EXPECT_EQ(detect(READER, document_of(c.lines)), c.score);
  }
}

TEST(AtbConsolidatedDetect, EachInstanceScoresOnlyItsOwnRoutes) {
  const fixture::Document document = fixture::atb_consolidated_statement(fixture::atb_consolidated_ledger());
  struct Case {
    const char* acquisition;
    double text;
    double ocr;
    double route;
  };
  // Each acquisition has exactly one instance that answers 1.0. If two instances shared a route,
  // one statement would be detected twice.
  const Case cases[] = {{"text_layer", 1.0, 0.0, 0.0},
                        {"text_layer_ocr_confirmed", 1.0, 0.0, 0.0},
                        {"ocr", 0.0, 1.0, 0.0},
                        {"ocr_text_layer_refused", 0.0, 0.0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acquisition);
    // The same printed document is emitted for every case and just the acquisition name differs,
    // so a changed score can come from the route alone.
    const WordDocument words = fixture::to_word_document(document, {.acquisition = c.acquisition});
    EXPECT_EQ(READER.detect(words), c.text);
    EXPECT_EQ(OCR_READER.detect(words), c.ocr);
    EXPECT_EQ(ROUTE_READER.detect(words), c.route);
    EXPECT_EQ(READER.could_detect(words), c.text == 1.0);
  }
  // An input without pages must give a plain "no" from both calls, not a failure on a missing
  // first page.
  const WordDocument empty{.document_ref = "d", .content_digest = "", .acquisition = "text_layer", .pages = {}};
  EXPECT_EQ(READER.detect(empty), 0.0);
  EXPECT_FALSE(READER.could_detect(empty));
}

TEST(AtbConsolidatedDetect, LeadingPagesOfAScan) {
  struct Case {
    const char* why;
    std::size_t lines;
    std::vector<std::string> first;
    bool could;
  };
  // The answer turns at 40 recognised lines. With 39 the marks might still follow, so the reader
  // stays possible; from 40 on it needs the title or the branch caption, and either one is enough.
  const Case cases[] = {
      {"39 lines of anything", 39, {}, true},
      {"40 lines with neither title nor branch caption", 40, {}, false},
      {"40 lines under the title", 40, {"Consolidated Statement"}, true},
      {"40 lines with the branch caption", 40, {"Your ATB Financial Branch"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> texts = c.first;
    while (texts.size() < c.lines) texts.push_back("Line " + std::to_string(texts.size()));
    const WordDocument first = document_of(texts, "ocr");
    EXPECT_EQ(OCR_READER.could_detect(first), c.could);
    // The text-layer instance refuses every one of these inputs, whatever its lines say, because
    // the acquisition is "ocr".
    EXPECT_FALSE(READER.could_detect(first));
  }
  // Forty lines that show neither mark: no reader of the OCR route could be detected
  // on the whole input, so the rest of the scan is not recognised.
  std::vector<std::string> texts;
  while (texts.size() < 40) texts.push_back("Line " + std::to_string(texts.size()));
  EXPECT_FALSE(could_detect(document_of(texts, "ocr"), candidate_readers("ocr")));
}

}  // namespace
}  // namespace cw::atb_consolidated

namespace cw::atb_consolidated {
namespace {

// The bank's card statements and its consolidated statements: neither reader finds
// anything of its own on the other's document.
TEST(AtbConsolidatedDetect, TheBanksCardStatementsScoreNothingEitherWay) {
  const Reader* consolidated[] = {&READER, &OCR_READER, &ROUTE_READER};
  std::size_t cards = 0;
  for (const Reader* card : READERS) {
    // Readers are picked from the registry by institution and kind, so a card reader registered
    // later for this bank is covered without a change here.
    if (card->institution != "atb" || card->doc_kind != DocKind::kCardStatement) continue;
    ++cards;
    const auto card_fixture = fixture::reader_fixture(card->id);
    ASSERT_TRUE(card_fixture.has_value()) << card->id;
    SCOPED_TRACE(card->id);
    for (const Reader* own : consolidated) {
      const auto own_fixture = fixture::reader_fixture(own->id);
      ASSERT_TRUE(own_fixture.has_value());
      // Pairs on different routes are passed over: a zero there would follow from the acquisition
      // and would say nothing about the words.
      if (own_fixture->acquisition != card_fixture->acquisition) continue;
      EXPECT_EQ(detection_score(*own, card_fixture->words()), 0.0) << own->id;
      EXPECT_EQ(detection_score(*card, own_fixture->words()), 0.0) << own->id;
    }
  }
  // With no card reader the loop checks nothing, so the test reports itself as skipped instead of
  // passing on no evidence.
  if (cards == 0) GTEST_SKIP() << "no ATB card reader is registered";
}

}  // namespace
}  // namespace cw::atb_consolidated
