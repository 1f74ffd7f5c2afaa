#include "engine/confirm/second_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/confirm/internal/second_read_keys.h"

namespace cw {
namespace {

using confirm_internal::numbers;
using confirm_internal::same_line;

Word word(std::string text, double x0, double x1, double y0 = 100, double y1 = 110, bool confirmed = true) {
  return Word{.word_id = text, .text = text, .page = 1, .source = WordSource::kOcr, .confirmed = confirmed, .x0 = x0, .y0 = y0,
              .x1 = x1, .y1 = y1, .confidence = 0.9};
}

OcrBox box(std::string text, double x0, double x1, double y0 = 100, double y1 = 110) {
  return OcrBox{.x0 = x0, .y0 = y0, .x1 = x1, .y1 = y1, .text = text, .raw_text = text, .confidence = 0.9};
}

WordDocument document(std::vector<Word> words) {
  return WordDocument{.document_ref = "document_1", .content_digest = "d", .acquisition = "ocr",
                      .pages = {PageWords{1, 612, 792, std::move(words)}}};
}

TEST(SecondReadTest, NumbersCompareAsValues) {
  struct Case {
    const char* first;
    const char* second;
    bool agree;
  };
  const Case cases[] = {
      {"1,234.56", "1234.56", true},
      {"1,23.45", "123.45", false},
      {"1,23.45", "1 23.45", false},
      {"August 31,2025", "August 31, 2025", true},  // a comma that is no grouping separates numbers
      {"07", "7", false},                            // days compare digit for digit
      {"31/07", "31 07", true},
      {"12.5", "12.50", false},                      // one decimal is compared as recognised
      {"5.00)", "5.00", false},                      // marks belong to their key
      {"5.00 CR", "5.00CR", false},                  // a trail mark must touch its figure
      {"(12.00)", "(12.00)", true},
      {"0012.30", "12.30", true},
      {"-$752.53", "$752.53", false},  // a minus before the currency sign is the figure's sign
      {"-$752.53", "-752.53", true},
      {"-$752.53", "-$752.53", true},
      {"$752.53", "752.53", true},
      {"a-$752.53", "a$752.53", true},  // a hyphen inside a word is no sign
      {"-162.35", "- 162.35", true},    // a minus a blank apart signs a money figure
      {"-$1,715.00", "- $1,715.00", true},
      {"162.35", "- 162.35", false},    // a minus one engine lost
      {"500.00-", "500.00 -", true},    // a trailing minus a blank apart signs it too
      {"500.00", "500.00 -", false},
      {"500.00- PAYMENT", "500.00 - PAYMENT", true},
      {"12.00 - 15.00", "12.00 -15.00", true},  // before a figure a spaced minus is its lead
      {"12.00- 15.00", "12.00 - 15.00", false},
      {"Unit 12 -", "Unit 12", true},  // after any other number a dash
      {"Account - 12345678901", "Account 12345678901", true},  // before an account number a dash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    EXPECT_EQ(numbers(c.first) == numbers(c.second), c.agree);
  }
  EXPECT_EQ(numbers("no digits"), (std::map<std::string, int>{}));
  EXPECT_EQ(numbers("31,2025"), (std::map<std::string, int>{{"31", 1}, {"2025", 1}}));
  EXPECT_EQ(numbers("-1,2,,3-"), (std::map<std::string, int>{{"-1", 1}, {"2", 1}, {"3-", 1}}));
}

TEST(SecondReadTest, SameLineNeedsHalfOverlapBothWays) {
  // Exactly half the shorter height and half the narrower width.
  EXPECT_TRUE(same_line(0, 0, 10, 10, 5, 5, 15, 15));
  EXPECT_FALSE(same_line(0, 0, 10, 10, 5.01, 5, 15, 15));
  EXPECT_FALSE(same_line(0, 0, 10, 10, 0, 5, 10, 5));  // zero height
}

TEST(SecondReadTest, WordsWithoutDigitsAreTheSameRecords) {
  const WordDocument words = document({word("Coffee", 0, 40), word("12.50", 300, 340)});
  const WordDocument none = confirm_nothing(words);
  EXPECT_EQ(none.pages[0].words[0], words.pages[0].words[0]);
  EXPECT_FALSE(none.pages[0].words[1].confirmed);
  EXPECT_EQ(none.document_ref, words.document_ref);
  Word expected = words.pages[0].words[1];
  expected.confirmed = false;
  EXPECT_EQ(none.pages[0].words[1], expected);
}

TEST(SecondReadTest, ClustersCompareWhatTheyPrint) {
  const WordDocument words = document({word("1,234.56", 300, 340), word("31", 10, 20), word("07", 22, 32)});
  const OcrPage second{.number = 1, .width = 612, .height = 792,
                       .boxes = {box("1234.56", 301, 341), box("31", 10, 20), box("7", 22, 32)}};
  const WordDocument out = confirm_by_second_pass(words, {second});
  EXPECT_TRUE(out.pages[0].words[0].confirmed);
  EXPECT_TRUE(out.pages[0].words[1].confirmed);
  EXPECT_FALSE(out.pages[0].words[2].confirmed);
  // A second-read page of another number changes nothing; the first page is then unread.
  const WordDocument other = confirm_by_second_pass(words, {OcrPage{.number = 2, .width = 1, .height = 1, .boxes = {}}});
  EXPECT_FALSE(other.pages[0].words[0].confirmed);
}

// The first engine boxes a minus printed a blank apart with its figure; the second
// engine reads it as a word of its own, left of the figure. Both read the sign.
TEST(SecondReadTest, AMinusBoxedApartStillSignsTheFigureAfterIt) {
  struct Case {
    const char* why;
    std::vector<OcrBox> boxes;
    bool confirmed;
  };
  const Case cases[] = {
      {"the minus boxed apart", {box("-", 300, 304), box("162.35", 308, 340)}, true},
      {"the minus lost", {box("162.35", 308, 340)}, false},
      {"the minus right of the figure is no lead", {box("162.35", 300, 332), box("-", 336, 340)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const WordDocument words = document({word("-162.35", 300, 340)});
    const OcrPage second{.number = 1, .width = 612, .height = 792, .boxes = c.boxes};
    EXPECT_EQ(confirm_by_second_pass(words, {second}).pages[0].words[0].confirmed, c.confirmed);
  }
}

TEST(SecondReadTest, ANumberReadOnceCannotConfirmTwoReadingsOfIt) {
  // Two first-read words print 12.00 and one second-read box spanning both reads it once.
  const WordDocument words = document({word("12.00", 100, 130), word("12.00", 132, 162)});
  const OcrPage second{.number = 1, .width = 612, .height = 792, .boxes = {box("12.00", 100, 162)}};
  const WordDocument out = confirm_by_second_pass(words, {second});
  EXPECT_FALSE(out.pages[0].words[0].confirmed);
  EXPECT_FALSE(out.pages[0].words[1].confirmed);
}


// A word the page read disagrees on is read again around itself by both engines; the
// words keep their text, and only a confirmation the page read withheld comes back.
TEST(SecondReadTest, CloseReadsGiveBackOnlyWhatBothEnginesRead) {
  struct Case {
    const char* name;
    // What the close reads of the second and the first engine read over the word.
    std::vector<const char*> second;
    std::vector<const char*> first;
    bool checked_before;
    int rotation;
    bool confirmed;
  };
  const Case cases[] = {
      {"both engines read it closer", {"JUL02"}, {"JUL02"}, true, 0, true},
      {"the first engine reads it otherwise closer", {"JUL02"}, {"JUL03"}, true, 0, false},
      {"the second engine still reads it otherwise", {"JULO2"}, {"JUL02"}, true, 0, false},
      {"both read another figure", {"JUL03"}, {"JUL03"}, true, 0, false},
      {"nothing read closer", {}, {}, true, 0, false},
      {"a figure more in the region", {"JUL02", "12"}, {"JUL02"}, true, 0, false},
      {"a check took its confirmation", {"JUL02"}, {"JUL02"}, false, 0, false},
      {"the page was read turned", {"JUL02"}, {"JUL02"}, true, 180, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WordDocument words = document({word("JUL02", 40, 70, 100, 110, c.checked_before), word("12.50", 300, 340)});
    OcrPage page{.number = 1, .width = 612, .height = 792, .boxes = {box("JULO2", 40, 70), box("12.50", 300, 340)}};
    page.rotation = c.rotation;
    const WordDocument checked = confirm_by_second_pass(words, {page});
    ASSERT_FALSE(checked.pages[0].words[0].confirmed);
    std::vector<Region> asked;
    const CloseRead read = [&](int number, const Region& region, std::string_view engine) {
      EXPECT_EQ(number, 1);
      asked.push_back(region);
      std::vector<OcrBox> out;
      for (const char* text : engine == SECOND_ENGINE ? c.second : c.first) out.push_back(box(text, 41, 71));
      return out;
    };
    const WordDocument out = confirm_by_close_reads(words, checked, {page}, read);
    EXPECT_EQ(out.pages[0].words[0].confirmed, c.confirmed);
    EXPECT_EQ(out.pages[0].words[0].text, "JUL02");
    EXPECT_TRUE(out.pages[0].words[1].confirmed);
    for (const Region& region : asked) {
      EXPECT_TRUE(region.x0 < 40 && region.x1 > 70 && region.y0 < 100 && region.y1 > 110);
    }
    if (c.rotation != 0 || !c.checked_before) { EXPECT_TRUE(asked.empty()); }
  }
}

// A credit balance printed "- $1,436.11", its minus a blank apart: the second engine's
// page read loses the minus and misreads a digit, so the word is read closer. The
// first engine, cut out closer, may leave the short mark out of its boxes; where the
// second engine reads it closer, the sign is read by both engines (the first on the
// page) and the figure by both closer. The first engine's page read may close the
// blank up ("-$1,436.11"); the second engine's close read, boxing the minus on its own,
// still shows it. Nothing else is given back.
TEST(SecondReadTest, AMinusApartTheFirstEngineLosesCloserIsTheSecondEnginesToRead) {
  struct Case {
    const char* name;
    const char* printed;
    std::vector<OcrBox> second;
    std::vector<OcrBox> first;
    bool confirmed;
  };
  const std::vector<OcrBox> minus_and_figure = {box("-", 530, 532), box("$1,436.11", 535, 570)};
  const std::vector<OcrBox> figure = {box("$1,436.11", 533, 572)};
  const Case cases[] = {
      {"both read it closer, the first without its minus", "- $1,436.11", minus_and_figure, figure, true},
      {"both read it closer with its minus", "- $1,436.11", minus_and_figure, {box("- $1,436.11", 529, 572)}, true},
      {"the second engine loses the minus too", "- $1,436.11", figure, figure, false},
      {"the first engine reads another figure", "- $1,436.11", minus_and_figure, {box("$1,496.11", 533, 572)}, false},
      {"the first engine reads a minus of its own glued", "- $1,436.11", minus_and_figure,
       {box("-$1,436.11", 531, 572)}, true},
      {"a minus glued to its figure is not left out", "-$1,436.11", {box("-$1,436.11", 530, 570)}, figure, false},
      {"the first engine's page read closes up the blank the second engine reads closer", "-$1,436.11",
       minus_and_figure, figure, true},
      {"a blank the second engine reads before another figure", "-$1,436.11",
       {box("-", 530, 532), box("$1,496.11", 535, 570)}, figure, false},
      {"no minus printed", "$1,436.11", figure, {box("-", 530, 532), box("$1,436.11", 535, 570)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WordDocument words = document({word(c.printed, 529, 572, 541, 552)});
    const OcrPage page{.number = 1, .width = 612, .height = 792,
                       .boxes = {box("~", 531, 533, 545, 546), box("$1,496.11", 536, 570, 543, 550)}};
    const WordDocument checked = confirm_by_second_pass(words, {page});
    ASSERT_FALSE(checked.pages[0].words[0].confirmed);
    const CloseRead read = [&](int, const Region&, std::string_view engine) {
      std::vector<OcrBox> out = engine == SECOND_ENGINE ? c.second : c.first;
      for (OcrBox& found : out) {
        found.y0 = 541;
        found.y1 = 552;
      }
      return out;
    };
    const WordDocument out = confirm_by_close_reads(words, checked, {page}, read);
    EXPECT_EQ(out.pages[0].words[0].confirmed, c.confirmed);
    EXPECT_EQ(out.pages[0].words[0].text, c.printed);
  }
}

TEST(SecondReadTest, CloseReadsOfAPageAreBounded) {
  std::vector<Word> printed;
  std::vector<OcrBox> misread;
  for (int row = 0; row < CLOSE_READS_PER_PAGE + 3; ++row) {
    const double y = 700 - 20.0 * row;
    printed.push_back(word("1" + std::to_string(row) + ".00", 300, 340, y, y + 10));
    misread.push_back(box("7" + std::to_string(row) + ".00", 300, 340, y, y + 10));
  }
  const WordDocument words = document(printed);
  const OcrPage page{.number = 1, .width = 612, .height = 792, .boxes = misread};
  int reads = 0;
  const CloseRead read = [&](int, const Region& region, std::string_view) {
    ++reads;
    const int row = static_cast<int>(std::lround((700 - (region.y0 + 5)) / 20.0));
    return std::vector<OcrBox>{box("1" + std::to_string(row) + ".00", 300, 340, region.y0 + 5, region.y0 + 15)};
  };
  const WordDocument out = confirm_by_close_reads(words, confirm_by_second_pass(words, {page}), {page}, read);
  int confirmed = 0;
  for (const Word& w : out.pages[0].words) confirmed += w.confirmed ? 1 : 0;
  EXPECT_EQ(confirmed, CLOSE_READS_PER_PAGE);
  EXPECT_EQ(reads, 2 * CLOSE_READS_PER_PAGE);
  EXPECT_FALSE(out.pages[0].words.back().confirmed);
}

// Margin digits the second engine never boxes come first in reading order; the
// misread amount under them is what the close reads are spent on.
TEST(SecondReadTest, CloseReadsGoToMoneyFirst) {
  std::vector<Word> printed;
  for (int row = 0; row < CLOSE_READS_PER_PAGE + 2; ++row) {
    const double y = 700 - 20.0 * row;
    printed.push_back(word(std::to_string(row + 1), 20, 26, y, y + 10));
  }
  printed.push_back(word("72.17", 300, 340, 400, 410));
  printed.push_back(word("OCT 4", 40, 70, 380, 390));
  const WordDocument words = document(printed);
  const OcrPage page{.number = 1, .width = 612, .height = 792, .boxes = {box("TENT", 300, 340, 400, 410)}};
  std::vector<double> asked;
  const CloseRead read = [&](int, const Region& region, std::string_view) {
    asked.push_back(region.y0);
    if (region.x0 > 200) return std::vector<OcrBox>{box("72.17", 300, 340, 400, 410)};
    return std::vector<OcrBox>{};
  };
  const WordDocument out = confirm_by_close_reads(words, confirm_by_second_pass(words, {page}), {page}, read);
  EXPECT_TRUE(out.pages[0].words[CLOSE_READS_PER_PAGE + 2].confirmed);
  ASSERT_FALSE(asked.empty());
  EXPECT_GT(asked.front(), 390.0);  // the amount is read first
  EXPECT_LT(asked.front(), 400.0);
  const std::set<double> regions(asked.begin(), asked.end());
  EXPECT_EQ(regions.size(), static_cast<std::size_t>(CLOSE_READS_PER_PAGE));  // still the page's bound
  EXPECT_FALSE(out.pages[0].words.back().confirmed);
}

}  // namespace
}  // namespace cw
