/*
 * Pins how a card statement page is measured before its rows are read, using pages built from
 * hand-placed words. The header line's captions yield a set of column edges, and those edges then
 * decide which words of a row are its dates. The line tolerance comes from the acquisition and is
 * passed in by the caller, so the tests give 4.0 or 5.0 directly. Page markers are read separately
 * and need no header. Coordinates are in points with y growing upwards, and most expected edges
 * are compared exactly.
 */
#include "engine/readers/card/card_page.h"

#include <gtest/gtest.h>

#include "tests/engine/readers/card_words.h"

namespace cw::card {
namespace {

using testing::card_page;
using testing::card_word;
using testing::header_words;
using testing::right_word;

// Both routes that read by OCR get the wider 5.0 and both text layer routes 4.0, a confirmed text
// layer counting as text.
TEST(CardPageTest, LineToleranceFollowsTheAcquisition) {
  struct Case {
    std::string_view acquisition;
    double expected;
  };
  constexpr Case cases[] = {
      {"ocr", 5.0}, {"ocr_text_layer_refused", 5.0}, {"text_layer", 4.0}, {"text_layer_ocr_confirmed", 4.0}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.acquisition);
    EXPECT_EQ(tolerance(WordDocument{.acquisition = std::string(item.acquisition)}), item.expected);
  }
}

TEST(CardPageTest, HeaderCalibratesTheColumnsFromTheCaptions) {
  const std::optional<Header> found = header(card_page(header_words()), 4.0);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->y, 600.0);
  EXPECT_EQ(found->table_x0, 34.0);
  EXPECT_EQ(found->date_x1, 106.0);
  EXPECT_EQ(found->description_x0, 120.0);
  EXPECT_EQ(found->amount_x1, 300.0);
}

// The default pattern accepts captions that have lost their blank, while HEADER_PATTERN() wants
// them apart. A page can thus be calibrated by a header that detection would not accept as
// evidence.
TEST(CardPageTest, RunTogetherCaptionIsReadButNotDetected) {
  const PageWords page = card_page({card_word("DATE", 40, 600), card_word("DATE", 80, 600),
                                    card_word("ACTIVITYDESCRIPTION", 120, 600, 70), right_word("AMOUNT($)", 300, 600)});
  EXPECT_TRUE(header(page, 4.0).has_value());
  EXPECT_FALSE(header(page, 4.0, HEADER_PATTERN()).has_value());
}

// The box runs from 120 to 300, so its two ends supply the description's left edge and the
// amount's right edge. The date caption sits 12 points lower, the furthest it may be.
TEST(CardPageTest, OneBoxHoldingTheWholeHeaderLine) {
  const PageWords page =
      card_page({card_word("DATE", 40, 588), card_word("ACTIVITY DESCRIPTION AMOUNT($)", 120, 600, 180)});
  const std::optional<Header> found = header(page, 5.0);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->description_x0, 120.0);
  EXPECT_EQ(found->amount_x1, 300.0);
}

// The first engine's box over several captions: each caption's edge is its own word's,
// not the box's left edge.
TEST(CardPageTest, RecognisedBoxOverSeveralCaptions) {
  Word captions = card_word("TRANSACTION POSTING ACTIVITY DESCRIPTION", 40, 600, 200);
  captions.source = WordSource::kOcr;
  Word amount = right_word("AMOUNT($)", 300, 600, 40);
  amount.source = WordSource::kOcr;
  Word dates = card_word("DATE DATE", 40, 590, 60);
  dates.source = WordSource::kOcr;
  const std::optional<Header> found = header(card_page({captions, amount, dates}), 5.0);
  ASSERT_TRUE(found.has_value());
  // 40 characters over 200 points: "ACTIVITY" starts at the 21st.
  EXPECT_DOUBLE_EQ(found->description_x0, 140.0);
  EXPECT_EQ(found->amount_x1, 300.0);
  // The date columns must end before the description begins, although the box that holds both
  // captions starts at 40.
  EXPECT_LT(found->date_x1, found->description_x0);
}

// The result is the index of the caption's last word, not a count: "AM", "OU", "NT($)" stand at 1
// to 3 and give 3. Without a caption the result is empty.
TEST(CardPageTest, AmountCaptionEnd) {
  struct Case {
    std::vector<std::string_view> texts;
    std::optional<std::size_t> expected;
    const char* why;
  };
  const Case cases[] = {
      {{"ACTIVITY", "AM", "OU", "NT($)"}, 3, "split over three words ends at the last"},
      {{"ACTIVITY", "Amount"}, 1, "any letter case"},
      {{"ACTIVITY", "AMOUNT($)"}, 1, "the currency mark glued on"},
      {{"ACTIVITY", "AMOUNTS"}, std::nullopt, "not a word of its own"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    std::vector<Word> words;
    for (std::string_view text : item.texts)
      words.push_back(card_word(text, 40.0 * static_cast<double>(words.size()), 600));
    EXPECT_EQ(amount_caption_end(words), item.expected);
  }
}

// A mark starting 4.0 points after the caption belongs to it and moves the edge from 300 to 320;
// at 4.5 it is left out and the edge stays at 300. The "X" at 330 must not widen the column in
// either case.
TEST(CardPageTest, AmountEdgeCarriesOverACloseCurrencyMark) {
  for (const auto& [gap, expected] : {std::pair{4.0, 320.0}, std::pair{4.5, 300.0}}) {
    SCOPED_TRACE(gap);
    std::vector<Word> words = {card_word("DATE", 40, 600),
                               card_word("ACTIVITY", 120, 600),
                               card_word("DESCRIPTION", 152, 600, 40),
                               right_word("AMOUNT", 300, 600),
                               card_word("($)", 300 + gap, 600, 20.0 - gap),
                               card_word("X", 330, 600, 5)};
    // Fixes the mark's right edge at 320 for both gaps, so that the gap alone decides the outcome.
    words[4].x1 = 320.0;
    ASSERT_TRUE(header(card_page(words), 4.0).has_value());
    EXPECT_EQ(header(card_page(words), 4.0)->amount_x1, expected);
  }
}

// The first engine boxes the caption with its currency mark, "AMOUNT ($)"; cut at its
// blank by the characters' share, the mark starts a character's width (here 5 points,
// past the caption gap) after the caption, and still ends the column.
TEST(CardPageTest, AmountEdgeRunsToTheEndOfTheCaptionsBox) {
  // Ten characters over 50 points are 5 each: "AMOUNT" covers 270 to 300, the blank runs to 305
  // and "($)" ends at 320. Judged by the gap alone, the mark would be dropped and the edge would
  // be 300.
  Word amount = card_word("AMOUNT ($)", 270, 600, 50);
  amount.source = WordSource::kOcr;
  Word apart = card_word("X", 330, 600, 5);
  apart.source = WordSource::kOcr;
  const std::vector<Word> words = {card_word("DATE", 40, 600), card_word("ACTIVITY", 120, 600),
                                   card_word("DESCRIPTION", 152, 600, 40), amount, apart};
  const std::optional<Header> found = header(card_page(words), 5.0);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->amount_x1, 320.0);
}

// The date caption may stand on a line of its own, up to and including 12 points above or below
// the activity caption. This reach is separate from the 4.0 line tolerance passed in.
TEST(CardPageTest, DateCaptionWindow) {
  for (const auto& [drop, found] : {std::pair{12.0, true}, std::pair{-12.0, true}, std::pair{12.5, false}}) {
    SCOPED_TRACE(drop);
    const PageWords page = card_page({card_word("DATE", 40, 600 + drop), card_word("ACTIVITY", 120, 600),
                                      card_word("DESCRIPTION", 152, 600, 40), right_word("AMOUNT", 300, 600)});
    EXPECT_EQ(header(page, 4.0).has_value(), found);
  }
}

// A line with activity and amount captions is only a candidate until a date caption is found near
// it. The upper line's amount ends at 250, so an edge of 300 shows that no column was taken from
// it.
TEST(CardPageTest, LowerCandidateLineCalibratesWhenTheUpperHasNoDateCaption) {
  std::vector<Word> words = {card_word("ACTIVITY", 120, 700), card_word("DESCRIPTION", 152, 700, 40),
                             right_word("AMOUNT", 250, 700)};
  for (const Word& word : header_words(500)) words.push_back(word);
  const std::optional<Header> found = header(card_page(words), 4.0);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->y, 500.0);
  EXPECT_EQ(found->amount_x1, 300.0);
  // The upper line alone gives no header at all, rather than one with a guessed date column.
  EXPECT_FALSE(header(card_page({words[0], words[1], words[2]}), 4.0).has_value());
}

// The table's left edge lies 6 points left of the caption that sets it. TRANSACTION at 50 gives
// 44; at 77, only 3 points before the DATE at 80, it is ignored and DATE gives 74. With a second
// DATE on the line, even the caption at 50 no longer counts.
TEST(CardPageTest, TransactionCaptionWidensTheTableOnlyBesideASingleDate) {
  const std::vector<Word> base = {card_word("DATE", 80, 600), card_word("ACTIVITY", 120, 600),
                                  card_word("DESCRIPTION", 152, 600, 40), right_word("AMOUNT", 300, 600)};
  std::vector<Word> far = base;
  far.push_back(card_word("TRANSACTION", 50, 606, 25));
  EXPECT_EQ(header(card_page(far), 4.0).value().table_x0, 44.0);
  std::vector<Word> near = base;
  near.push_back(card_word("TRANSACTION", 77, 606, 25));
  EXPECT_EQ(header(card_page(near), 4.0).value().table_x0, 74.0);
  std::vector<Word> two_dates = far;
  two_dates.push_back(card_word("DATE", 100, 600, 10));
  EXPECT_EQ(header(card_page(two_dates), 4.0).value().table_x0, 74.0);
}

// Both lines are complete headers here, so height alone decides, and y = 600 is the higher one.
TEST(CardPageTest, TheUpperOfTwoHeaderLinesCalibrates) {
  std::vector<Word> words = header_words(600);
  for (const Word& word : header_words(300)) words.push_back(word);
  EXPECT_EQ(header(card_page(words), 4.0)->y, 600.0);
}

// A word belongs to the dates when it starts left of the description edge at 120: "07" at 100
// counts, "07" at 120 does not. The words are returned even when they do not form two dates, so a
// caller must test the match and not the word count.
TEST(CardPageTest, RowDates) {
  const Header calibrated{.y = 600, .table_x0 = 34, .date_x1 = 106, .description_x0 = 120, .amount_x1 = 300};
  struct Case {
    std::vector<std::pair<std::string_view, double>> words;
    std::size_t date_words;
    bool matched;
    const char* why;
  };
  const Case cases[] = {
      {{{"JAN", 40}, {"05", 60}, {"JAN", 80}, {"07", 100}, {"SHOP", 120}}, 4, true, "four words"},
      {{{"JAN05", 40}, {"JAN07", 80}, {"SHOP", 120}}, 2, true, "glued days"},
      {{{"JAN", 40}, {"05", 60}, {"SHOP", 120}}, 2, false, "one date: the words inside the date columns"},
      {{{"JAN", 40}, {"05", 60}, {"JAN", 80}, {"07", 120}}, 3, false, "a date word at the description edge"},
      {{{"JAN05", 120}, {"JAN07", 160}}, 0, false, "nothing left of the description"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    std::vector<Word> line;
    for (const auto& [text, x0] : item.words) line.push_back(card_word(text, x0, 500, 15));
    const DateWords found = dates(line, calibrated);
    EXPECT_EQ(found.words.size(), item.date_words);
    EXPECT_EQ(found.match.has_value(), item.matched);
  }
  // Different months show that the second date is captured on its own: group 1 is the first month,
  // groups 3 and 4 the second month and its day.
  const std::vector<Word> line = {card_word("JAN", 40, 500, 15), card_word("05", 60, 500, 15),
                                  card_word("FEB", 80, 500, 15), card_word("07", 100, 500, 15)};
  const DateWords found = dates(line, calibrated);
  ASSERT_TRUE(found.match.has_value());
  EXPECT_EQ(found.match->str(1), "JAN");
  EXPECT_EQ(found.match->str(3), "FEB");
  EXPECT_EQ(found.match->str(4), "07");
}

// A zero can stand for the O of "OF". "10F 3" can only be page 1 of 3, since page 10 would exceed
// the total, but "10F 12" fits page 1 and page 10 alike and gives {0, 0}. "3 OF 2" is impossible
// and is passed over for the next marker, and a plain marker on a lower line beats a doubtful one
// above it. Lower case "of" is not read.
TEST(CardPageTest, PageMarkers) {
  struct Case {
    std::vector<std::string_view> lines;
    std::pair<int, int> expected;
  };
  const Case cases[] = {
      {{"PAGE 1 OF 3"}, {1, 3}},   {{"1OF3"}, {1, 3}},
      {{"2 0F 3"}, {2, 3}},        {{"10F 3"}, {1, 3}},
      {{"10F 12"}, {0, 0}},        {{"100F 12"}, {10, 12}},
      {{"3 OF 2 1 OF 2"}, {1, 2}}, {{"1 of 3"}, {0, 0}},
      {{"NO MARKER"}, {0, 0}},     {{"10F 3", "PAGE 2 OF 3"}, {2, 3}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.lines.front());
    std::vector<Word> words;
    double y0 = 700;
    for (std::string_view text : item.lines) {
      words.push_back(card_word(text, 40, y0, 60));
      // Steps of 20 points are far beyond the tolerance of 4.0, so each text stays a line of its
      // own, the first one highest.
      y0 -= 20;
    }
    const PageWords page = card_page(words);
    EXPECT_EQ(marker(&page, 4.0), item.expected);
  }
  // A null page is allowed and gives the same {0, 0} as a page without a marker, so the result
  // does not tell the two apart.
  EXPECT_EQ(marker(nullptr, 4.0), std::make_pair(0, 0));
}

}  // namespace
}  // namespace cw::card
