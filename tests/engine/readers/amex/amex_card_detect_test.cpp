// The frame of the Amex reader: its detection score, the line tolerance by route, the
// summary label of a line, and the three instances as the registry holds them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/readers/amex/amex_card.h"
#include "engine/readers/amex/internal/amex_card.h"
#include "engine/readers/registry.h"
#include "tests/engine/readers/phrase_words.h"

namespace cw::amex_card {
namespace {

using testing::add;
using testing::figure_at;
using testing::one_word;
using testing::word_document;
using testing::words_of;

// The defaults describe a page that scores 1.0, so a case states just what it takes away. Heading,
// previous balance, period and caption are worth 0.25 each; the institution adds nothing itself
// but without it the score is 0.0.
struct Marks {
  std::string institution = "Amex Bank of Canada";
  std::string heading = "ACCOUNT SUMMARY";
  bool previous_as_one_word = false;
  std::string period = "Jan 5, 2024 - Feb 4, 2024";
  // The page (1-based) that prints the caption line; 0: none.
  int caption_page = 2;
  // Moves the institution line off page 1 while the other marks stay, to show that the gate looks
  // at page 1 alone.
  bool institution_on_page_two = false;
};

// Four pages are always made, one more than the three that detection looks at, so that a caption
// can be placed just out of reach. The acquisition names the route and decides which instance may
// score the document.
WordDocument document(const Marks& marks, std::string acquisition = "text_layer") {
  std::vector<std::vector<Word>> pages(4);
  if (!marks.institution.empty()) add(pages[marks.institution_on_page_two ? 1 : 0], words_of(marks.institution, 40, 740));
  add(pages[0], words_of(marks.heading, 40, 700));
  // A text layer may draw a phrase as one box or as separate words; both forms must give the same
  // mark.
  if (marks.previous_as_one_word) {
    pages[0].push_back(one_word("Previous Balance", 40, 680));
  } else {
    add(pages[0], words_of("Previous Balance", 40, 680));
  }
  pages[0].push_back(figure_at("1,000.00", 290, 680));
  add(pages[0], words_of(marks.period, 400, 720));
  if (marks.caption_page > 0) {
    // Turns the 1-based page into an index. The value must not exceed 4, the number of pages made
    // above.
    auto& page = pages[static_cast<std::size_t>(marks.caption_page - 1)];
    // The caption is laid down in two pieces at the same height, as its columns stand apart on the
    // page, and counts once they are read as one line.
    add(page, words_of("Date Date Details", 40, 600));
    add(page, words_of("Amount ($)", 500, 600));
  }
  return word_document(pages, std::move(acquisition));
}

TEST(AmexCardDetectTest, ScoresByTheMarksBehindTheInstitutionGate) {
  // Starts from the full set of marks each time, so no change carries over from one case to the
  // next.
  const auto with = [](std::function<void(Marks&)> change) {
    Marks marks;
    change(marks);
    return marks;
  };
  struct Case {
    const char* why;
    Marks marks;
    double score;
  };
  // A lost mark costs 0.25, so a document without its caption scores 0.75. A lost gate costs
  // everything: the name in capitals, or inside a longer word, gives 0.0 although the four other
  // marks are all present.
  const std::vector<Case> cases = {
      {"all four marks", Marks{}, 1.0},
      {"the other name opens the gate too", with([](Marks& m) { m.institution = "American Express"; }), 1.0},
      {"no institution on page 1", with([](Marks& m) { m.institution = ""; }), 0.0},
      {"the name in capitals is not the name", with([](Marks& m) { m.institution = "AMERICAN EXPRESS"; }), 0.0},
      {"the name inside a longer word", with([](Marks& m) { m.institution = "XAmerican Express"; }), 0.0},
      {"the institution only on page 2", with([](Marks& m) { m.institution_on_page_two = true; }), 0.0},
      {"three marks", with([](Marks& m) { m.caption_page = 0; }), 0.75},
      {"the caption on page 3 counts", with([](Marks& m) { m.caption_page = 3; }), 1.0},
      {"the caption only on page 4 does not", with([](Marks& m) { m.caption_page = 4; }), 0.75},
      {"a heading with another word is no heading", with([](Marks& m) { m.heading = "ACCOUNT SUMMARY Page"; }), 0.75},
      {"the previous balance drawn as one word", with([](Marks& m) { m.previous_as_one_word = true; }), 1.0},
      {"a period without its hyphen", with([](Marks& m) { m.period = "Dec 5, 2023 Jan 4, 2024"; }), 1.0},
      {"a space before each comma", with([](Marks& m) { m.period = "Jan 5 , 2024 - Feb 4 , 2024"; }), 1.0},
      {"months spelt out are no period", with([](Marks& m) { m.period = "January 5, 2024 - February 4, 2024"; }), 0.75},
      {"the institution and the previous balance alone",
       with([](Marks& m) {
         // Three of the four marks go here. The previous balance is left, worth 0.25, which also
         // shows that the institution has no share in the score.
         m.heading = "Statement";
         m.period = "";
         m.caption_page = 0;
       }),
       0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Exact comparison of doubles holds here because multiples of 0.25 have an exact binary form.
    EXPECT_EQ(READER.detect(document(c.marks)), c.score);
  }
}

TEST(AmexCardDetectTest, EachInstanceScoresOnlyItsOwnRoute) {
  struct Case {
    const char* acquisition;
    double text;
    double ocr;
    double route;
  };
  // No route scores with two instances, so the three never compete for one document. A text layer
  // confirmed by OCR still belongs to the text reader, and the table route belongs to none of
  // them.
  const Case cases[] = {
      {"text_layer", 1.0, 0.0, 0.0},
      {"text_layer_ocr_confirmed", 1.0, 0.0, 0.0},
      {"ocr", 0.0, 1.0, 0.0},
      {"ocr_text_layer_refused", 0.0, 0.0, 1.0},
      {"table", 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acquisition);
    const WordDocument words = document(Marks{}, c.acquisition);
    EXPECT_EQ(READER.detect(words), c.text);
    EXPECT_EQ(OCR_READER.detect(words), c.ocr);
    EXPECT_EQ(ROUTE_READER.detect(words), c.route);
    // The right route is not enough by itself: a document without pages scores 0.0 even on
    // text_layer.
    EXPECT_EQ(READER.detect(WordDocument{.acquisition = c.acquisition}), 0.0);
  }
}

TEST(AmexCardDetectTest, ToleranceFollowsTheDocumentsRoute) {
  // The two routes whose words come from OCR get the wider tolerance. The confirmed text layer
  // keeps 2.0, since its name contains ocr but its words are treated as text, and the table route
  // falls to 2.0 as well.
  const std::pair<const char*, double> cases[] = {{"ocr", 5.0},
                                                  {"ocr_text_layer_refused", 5.0},
                                                  {"text_layer", 2.0},
                                                  {"text_layer_ocr_confirmed", 2.0},
                                                  {"table", 2.0}};
  for (const auto& [acquisition, expected] : cases) {
    // No pages are needed, as the route alone settles the result.
    EXPECT_EQ(tolerance(WordDocument{.acquisition = acquisition}), expected) << acquisition;
  }
}

TEST(AmexCardDetectTest, LabelIsTheWordsBeforeTheFirstFigureLessTheOperator) {
  struct Case {
    const char* why;
    std::vector<Word> line;
    std::optional<std::string> label;
  };
  // Builds a line from separate words, with the figure optional. Cases that need one box for
  // several words, or the figure first, write their words out instead.
  const auto line = [](const char* text, bool figure) {
    std::vector<Word> words = words_of(text, 40, 600);
    if (figure) words.push_back(figure_at("12.50", 290, 600));
    return words;
  };
  // A leading Less, Plus or Equals is dropped in that exact spelling, so "Less Other Credits
  // 12.50" gives "Other Credits" while "LESS Payments" keeps its first word. What remains must
  // look like a label: a lower case start, a single letter, a digit or punctuation gives no label
  // at all, not a shortened one.
  const std::vector<Case> cases = {
      {"operator dropped", line("Less Payments", true), "Payments"},
      {"one word holding the label", {one_word("Previous Balance", 40, 600), figure_at("1.00", 290, 600)},
       "Previous Balance"},
      {"Equals is an operator too", line("Equals New Balance", true), "New Balance"},
      {"a line starting with its figure", {figure_at("1.00", 90, 600), one_word("Balance", 100, 600)}, std::nullopt},
      {"an empty line", {}, std::nullopt},
      {"lower case first", line("payments", true), std::nullopt},
      {"a single letter", line("P", true), std::nullopt},
      {"a digit in the label", line("Plus Fees 2024", true), std::nullopt},
      {"punctuation in the label", line("Interest ($)", true), std::nullopt},
      {"a dollar sign apart before the figure", line("Interest $", true), std::nullopt},
      {"one box of label and figure", {one_word("Previous Balance 1,000.00", 40, 600)}, std::nullopt},
      {"three words and a figure", line("Less Other Credits", true), "Other Credits"},
      {"no figure", line("Plus Interest", false), "Interest"},
      {"an operator in capitals stays", line("LESS Payments", true), "LESS Payments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(label(c.line), c.label);
  }
}

TEST(AmexCardDetectTest, RegistryHoldsTheThreeInstances) {
  struct Case {
    const char* id;
    std::set<Acquisition> acquisitions;
    SupportStatus status;
  };
  // The acquisition sets do not overlap and match the routes each instance scores. Text is
  // supported, while both OCR instances are experimental.
  const Case cases[] = {
      {"amex-card-statement-text-g1", {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
       SupportStatus::kSupported},
      {"amex-card-statement-ocr-g1", {Acquisition::kOcr}, SupportStatus::kExperimental},
      {"amex-card-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused}, SupportStatus::kExperimental},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The registry holds pointers, so the iterator found here is dereferenced twice further down.
    const auto found = std::find_if(READERS.begin(), READERS.end(), [&](const Reader* r) { return r->id == c.id; });
    // Must be an ASSERT: going on with a missing reader would dereference the end of the list.
    ASSERT_NE(found, READERS.end());
    const Reader& reader = **found;
    EXPECT_EQ(reader.institution, "amex");
    EXPECT_EQ(reader.doc_kind, DocKind::kCardStatement);
    EXPECT_EQ(reader.acquisitions, c.acquisitions);
    EXPECT_EQ(reader.status, c.status);
    EXPECT_EQ(reader.required_controls, (std::set<ControlId>{ControlId::kOpeningBalance, ControlId::kClosingBalance}));
    EXPECT_FALSE(reader.page_controls);
    EXPECT_EQ(reader.period_join, PeriodJoin::kNextDay);
    EXPECT_FALSE(reader.masthead_ocr);
    // This limit is why a caption printed only on page 4 adds nothing to the score.
    EXPECT_EQ(reader.detect_pages, std::optional<int>(3));
    ASSERT_TRUE(reader.row_dates.has_value());
    EXPECT_EQ(reader.row_dates->rule, "date.amex_posting_mmm_d_in_period");
    EXPECT_EQ(reader.period_tail_days, std::nullopt);
  }
}

}  // namespace
}  // namespace cw::amex_card
