#include "engine/confirm/disputed_words.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/confirm/second_read.h"
#include "engine/ocr/ocr_constants.h"

namespace cw {
namespace {

using confirm_internal::blank_parts_a_word;
using confirm_internal::same_reading;

Word word(std::string text, double x0, double x1, double y0 = 100, double y1 = 110) {
  return Word{.word_id = "w." + text, .text = text, .page = 1, .source = WordSource::kOcr, .x0 = x0, .y0 = y0, .x1 = x1,
              .y1 = y1, .confidence = 0.9};
}

OcrBox box(std::string text, double x0, double x1, double y0 = 100, double y1 = 110) {
  return OcrBox{.x0 = x0, .y0 = y0, .x1 = x1, .y1 = y1, .text = text, .raw_text = text, .confidence = 0.8};
}

WordDocument document(std::vector<Word> words) {
  return WordDocument{.document_ref = "document_1", .content_digest = "d", .acquisition = "ocr",
                      .pages = {PageWords{1, 612, 792, std::move(words)}}};
}

OcrPage page_of(std::vector<OcrBox> boxes, int rotation = 0) {
  OcrPage page{.number = 1, .width = 612, .height = 792, .boxes = std::move(boxes)};
  page.rotation = rotation;
  return page;
}

// Closer reads answered from a table by engine, the texts boxed side by side across the
// region's word; `first_later` is what the first engine reads at the later resolutions,
// where given, and `overreach` how far its last box reaches past the word's end.
struct Closer {
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::vector<std::string> first_later = {};
  double overreach = 0;
  std::map<std::string, int> asked = {};
  std::vector<int> first_dpis = {};

  DisputedRead read() {
    return [this](int, const Region& region, std::string_view engine, int dpi) {
      ++asked[std::string(engine)];
      if (engine == ENGINE_RAPIDOCR) first_dpis.push_back(dpi);
      const bool later = dpi != DISPUTED_READ_DPIS.front() && !first_later.empty();
      const std::vector<std::string>& texts = engine == SECOND_ENGINE ? second : later ? first_later : first;
      // The region holds the word with a height of paper to either side.
      const double height = (region.y1 - region.y0) / 2;
      const double x0 = region.x0 + height;
      const double width = region.x1 - height - x0;
      double characters = 0;
      for (const std::string& text : texts) characters += static_cast<double>(text.size());
      std::vector<OcrBox> out;
      double x = x0;
      for (const std::string& text : texts) {
        const double share = width * static_cast<double>(text.size()) / characters;
        out.push_back(box(text, x, x + share, region.y0 + height / 2, region.y1 - height / 2));
        x += share;
      }
      if (!out.empty() && engine == ENGINE_RAPIDOCR) out.back().x1 += overreach;
      return out;
    };
  }
};

TEST(DisputedWordsTest, ReadingsCompareBlanksAsideAndNumbersAsTheSecondReadDoes) {
  EXPECT_TRUE(same_reading("Balance Forward", "Balance  Forward"));
  EXPECT_TRUE(same_reading("Cheque 123", "Cheque123"));
  EXPECT_FALSE(same_reading("Balance Fonward", "Balance Forward"));
  EXPECT_FALSE(same_reading("balance", "Balance"));
  // The same characters, but one reads a trailing minus on the day.
  EXPECT_FALSE(same_reading("1- Nov", "1 - Nov"));
  EXPECT_TRUE(same_reading("1,234.56", "1,234.56"));
  // A blank placed apart between two letters is what a label match sees.
  EXPECT_TRUE(blank_parts_a_word("Closing balan ce", "Closing balance"));
  EXPECT_TRUE(blank_parts_a_word("Closingbalance", "Closing balance"));
  EXPECT_FALSE(blank_parts_a_word("Balance Forward", "Balance  Forward"));
  EXPECT_FALSE(blank_parts_a_word("Cheque 123", "Cheque123"));
  EXPECT_FALSE(blank_parts_a_word("$ 12.40", "$12.40"));
  EXPECT_FALSE(blank_parts_a_word("Closing balan ce", "Closing balanse"));
}

TEST(DisputedWordsTest, TheFirstEnginesCloseReadingIsTakenOnlyWhereTheSecondEngineReadsItSo) {
  struct Case {
    const char* name;
    const char* page_first;
    std::vector<std::string> page_second;
    std::vector<std::string> close_first;
    std::vector<std::string> close_second;
    const char* read;
    int first_reads;
    int second_reads;
  };
  const Case cases[] = {
      {"the engines agree", "Balance Forward", {"Balance", "Forward"}, {"Balance Forward"}, {}, "Balance Forward", 0, 0},
      {"closer it reads as the second engine's page", "Balance Fonward", {"Balance", "Forward"}, {"Balance Forward"},
       {}, "Balance Forward", 1, 0},
      {"closer it reads as the second engine closer", "Balance Fonward", {"Balanse", "Forward"}, {"Balance Forward"},
       {"Balance", "Forward"}, "Balance Forward", 1, 1},
      {"a close reading no second reading shares", "Balance Fonward", {"Balanse", "Forward"}, {"Balance Forwand"},
       {"Balance", "Forward"}, "Balance Fonward", 2, 2},
      // The second engine is asked closer where the first repeats its page reading: its
      // agreeing would settle the word.
      {"closer it reads as on the page", "Balance Fonward", {"Balance", "Forward"}, {"Balance Fonward"}, {},
       "Balance Fonward", 2, 2},
      {"nothing read closer", "Balance Fonward", {"Balance", "Forward"}, {}, {}, "Balance Fonward", 2, 0},
      {"a trailing minus on the day", "1- Nov", {"1", "-", "Nov"}, {"1 - Nov"}, {}, "1 - Nov", 1, 0},
      // The readers read the first engine's digits and figures: a closer look never
      // puts others in their place, however many readings share them.
      {"closer a letter for a digit", "JUL02", {"JULO2"}, {"JULO2"}, {}, "JUL02", 2, 0},
      {"closer a digit for a letter", "Date 31OCT2024", {"Date", "310CT2024"}, {"Date 310CT2024"}, {},
       "Date 31OCT2024", 2, 0},
      {"closer another digit", "Fee 12.40", {"Fee", "12.46"}, {"Fee 12.46"}, {}, "Fee 12.40", 2, 0},
      {"closer a figure's sign lost", "Fee 12.40-", {"Fee", "12.40"}, {"Fee 12.40"}, {}, "Fee 12.40-", 2, 0},
      {"closer a label mended beside its figure", "Fonward 12.40", {"Forward", "12.40"}, {"Forward 12.40"}, {},
       "Forward 12.40", 1, 0},
      // A blank parting a word is read closer as a misread glyph is, and settled only
      // by a reading with its blanks where both engines place them.
      {"a blank parting a word, closed closer", "Closing balan ce", {"Closing", "balance"}, {"Closing balance"}, {},
       "Closing balance", 1, 0},
      {"a blank parting a word, repeated closer", "Closing balan ce", {"Closing", "balance"}, {"Closing balan ce"},
       {}, "Closing balan ce", 2, 2},
      {"a blank parting a word, both engines' blank closer", "Closing balan ce", {"Closing", "balance"},
       {"Closing balan ce"}, {"Closing", "balan", "ce"}, "Closing balan ce", 1, 1},
      {"a blank between a label and its figure", "Fee12.40", {"Fee", "12.40"}, {"Fee 12.40"}, {}, "Fee12.40", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OcrBox> second;
    double x = 40;
    for (const std::string& text : c.page_second) {
      second.push_back(box(text, x, x + 8.0 * static_cast<double>(text.size())));
      x += 8.0 * static_cast<double>(text.size()) + 4;
    }
    const WordDocument words = document({word(c.page_first, 40, x - 4), word("Other", 300, 340)});
    Closer closer{.first = c.close_first, .second = c.close_second};
    const WordDocument out = reread_disputed_words(words, {page_of(second)}, closer.read());
    const Word& read = out.pages[0].words[0];
    EXPECT_EQ(read.text, c.read);
    EXPECT_EQ(closer.asked[std::string(ENGINE_RAPIDOCR)], c.first_reads);
    EXPECT_EQ(closer.asked[std::string(SECOND_ENGINE)], c.second_reads);
    const bool taken = read.text != c.page_first;
    // A word read closer says so and carries what the engine read; its place stays.
    EXPECT_EQ(!read.repairs().empty() && read.repairs().back() == READ_CLOSER, taken);
    EXPECT_EQ(read.raw_text(), taken ? std::string(c.read) : std::string(c.page_first));
    EXPECT_EQ(read.word_id, words.pages[0].words[0].word_id);
    EXPECT_EQ(read.x0, words.pages[0].words[0].x0);
    EXPECT_EQ(read.x1, words.pages[0].words[0].x1);
    // The word no second-engine box overlaps is not in dispute.
    EXPECT_EQ(out.pages[0].words[1], words.pages[0].words[1]);
  }
}

TEST(DisputedWordsTest, TheSecondEngineOnlyChoosesBetweenTheFirstEnginesReadings) {
  // The second engine reads the figure otherwise on the page and closer, and the
  // first engine's close reading is a third figure: nothing is taken, and the second
  // engine's text never is.
  const WordDocument words = document({word("1,234.56", 40, 100)});
  Closer closer{.first = {"1,284.56"}, .second = {"1,284.58"}};
  const WordDocument out = reread_disputed_words(words, {page_of({box("1,234.58", 40, 100)})}, closer.read());
  EXPECT_EQ(out, words);
}

TEST(DisputedWordsTest, ACloserReadingReachingPastTheWordIsNotTaken) {
  // Read closer, the first engine joins the word to a piece of the next cell, and the
  // second engine reads the same piece: neither is the word's reading alone.
  const WordDocument words = document({word("Balance Fonward", 40, 160)});
  const std::vector<OcrBox> second = {box("Balance", 40, 96), box("Forward", 100, 160)};
  Closer closer{.first = {"Balance Forward"}, .second = {"Balance", "Forward"}, .overreach = 12};
  EXPECT_EQ(reread_disputed_words(words, {page_of(second)}, closer.read()), words);
  // Within half a height of the word's end the box is the word's own.
  closer.overreach = 4;
  EXPECT_EQ(reread_disputed_words(words, {page_of(second)}, closer.read()).pages[0].words[0].text,
            "Balance Forward");
}

TEST(DisputedWordsTest, ALaterResolutionIsReadWhereTheFirstGivesNoSharedReading) {
  // Closer, the first engine repeats its page misread at one resolution and reads the
  // blank before the minus at the next.
  const WordDocument words = document({word("Nov 1- Nov 30,2024", 40, 190)});
  const std::vector<OcrBox> second = {box("Nov", 40, 64), box("1", 68, 76), box("-", 80, 88), box("Nov", 92, 116),
                                      box("30,", 120, 144), box("2024", 148, 190)};
  Closer closer{.first = {"Nov 1- Nov 30,2024"}, .second = {}, .first_later = {"Nov 1 - Nov 30,2024"}};
  const WordDocument out = reread_disputed_words(words, {page_of(second)}, closer.read());
  EXPECT_EQ(out.pages[0].words[0].text, "Nov 1 - Nov 30,2024");
  EXPECT_EQ(closer.first_dpis, std::vector<int>(DISPUTED_READ_DPIS.begin(), DISPUTED_READ_DPIS.end()));
  // Asked closer only where the first engine repeated its page reading; the reading
  // taken is shared with its page read.
  EXPECT_EQ(closer.asked[std::string(SECOND_ENGINE)], 1);
}

TEST(DisputedWordsTest, APageReadingBothEnginesReadCloserStands) {
  // The first engine reads the word right on the page and at the first resolution, then
  // at the next turns to the second engine's page misread: the two engines reading it
  // closer as on the page outweigh it, and the later resolution is not read.
  const WordDocument words = document({word("Balance forward", 40, 160)});
  const std::vector<OcrBox> second = {box("Balance", 40, 96), box("fonward", 100, 160)};
  Closer agreeing{.first = {"Balance forward"}, .second = {"Balance", "forward"}, .first_later = {"Balance fonward"}};
  EXPECT_EQ(reread_disputed_words(words, {page_of(second)}, agreeing.read()), words);
  EXPECT_EQ(agreeing.first_dpis, std::vector<int>{DISPUTED_READ_DPIS.front()});
  // Where the second engine does not read it so closer, nothing stands against the
  // later resolution's shared reading.
  Closer otherwise{.first = {"Balance forward"}, .second = {"Balance", "fonward"}, .first_later = {"Balance fonward"}};
  EXPECT_EQ(reread_disputed_words(words, {page_of(second)}, otherwise.read()).pages[0].words[0].text,
            "Balance fonward");
}

TEST(DisputedWordsTest, APagesWordsAreReadAtOneResolutionBeforeTheNext) {
  // Each resolution draws the page anew, so two words are not read turn about.
  const WordDocument words = document({word("Balance Fonward", 40, 160, 700, 710), word("Balance Fonward", 40, 160)});
  const std::vector<OcrBox> second = {box("Balance", 40, 96, 700, 710), box("Forward", 100, 160, 700, 710),
                                      box("Balance", 40, 96), box("Forward", 100, 160)};
  Closer closer{.first = {"Balance Fonward"}, .second = {}};
  EXPECT_EQ(reread_disputed_words(words, {page_of(second)}, closer.read()), words);
  const int first = DISPUTED_READ_DPIS.front();
  const int later = DISPUTED_READ_DPIS.back();
  EXPECT_EQ(closer.first_dpis, (std::vector<int>{first, first, later, later}));
}

TEST(DisputedWordsTest, ACloseReadThatFailsLeavesTheWord) {
  const WordDocument words = document({word("Balance Fonward", 40, 160)});
  const DisputedRead failing = [](int, const Region&, std::string_view, int) -> std::vector<OcrBox> {
    throw std::runtime_error("not rendered");
  };
  EXPECT_EQ(reread_disputed_words(words, {page_of({box("Balance", 40, 96), box("Forward", 100, 160)})}, failing),
            words);
}

TEST(DisputedWordsTest, PagesReadTurnedOrNotReadAgainAreLeftAlone) {
  const WordDocument words = document({word("Balance Fonward", 40, 160)});
  Closer closer{.first = {"Balance Forward"}, .second = {}};
  const std::vector<OcrBox> second = {box("Balance", 40, 96), box("Forward", 100, 160)};
  EXPECT_EQ(reread_disputed_words(words, {page_of(second, 180)}, closer.read()), words);
  OcrPage other = page_of(second);
  other.number = 2;
  EXPECT_EQ(reread_disputed_words(words, {other}, closer.read()), words);
  EXPECT_TRUE(closer.asked.empty());
}

TEST(DisputedWordsTest, APageReadsAtMostItsShareCloserNearestFirst) {
  struct Row {
    const char* first;
    const char* second;
    bool read_closer;
  };
  // Two characters apart, first on the page, wait behind a page's share of rows one
  // character apart; readings further apart than a glyph or two are never read.
  // A blank parting a word waits behind every reading that differs in a character.
  std::vector<Row> rows = {Row{"Clos ing", "Closing", false}};
  rows.insert(rows.end(), 3, Row{"Fonwand", "Forward", false});
  rows.insert(rows.end(), DISPUTED_READS_PER_PAGE, Row{"Fonward", "Forward", true});
  rows.push_back(Row{"Previous Balance", "Piece Beers", false});
  std::vector<Word> printed;
  std::vector<OcrBox> second;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const double y = 700 - 20.0 * static_cast<double>(row);
    printed.push_back(word(rows[row].first, 40, 100, y, y + 10));
    second.push_back(box(rows[row].second, 40, 100, y, y + 10));
  }
  const WordDocument words = document(printed);
  Closer closer{.first = {"Forward"}, .second = {}};
  const WordDocument out = reread_disputed_words(words, {page_of(second)}, closer.read());
  EXPECT_EQ(closer.asked[std::string(ENGINE_RAPIDOCR)], DISPUTED_READS_PER_PAGE);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(out.pages[0].words[row].text, rows[row].read_closer ? "Forward" : rows[row].first);
  }
}

}  // namespace
}  // namespace cw
