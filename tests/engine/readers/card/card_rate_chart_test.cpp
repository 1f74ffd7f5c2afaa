/*
 * Checks which words rate_chart() assigns to the interest rate chart and which of them it returns
 * as figures. The lines helper builds a page from plain strings, and the tests compare the figures
 * and the number of words in the region, which shows where the chart was taken to end.
 */
#include "engine/readers/card/card_rate_chart.h"

#include <gtest/gtest.h>

#include "tests/engine/readers/card_words.h"

namespace cw::card {
namespace {

using testing::card_word;

// Lines from y0 = 700 down, 14 points apart, one word per blank-separated part.
std::vector<Word> lines(std::vector<std::string_view> texts) {
  std::vector<Word> words;
  double y0 = 700;
  for (std::string_view text : texts) {
    double x0 = 40;
    std::size_t start = 0;
    // The condition lets start equal the size, so an empty text still gives one empty word, as
    // would a trailing blank. After the last part start passes the size, which stops the loop.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find(' ', start), text.size());
      words.push_back(card_word(text.substr(start, end - start), x0, y0, 30));
      x0 += 40;
      start = end + 1;
    }
    y0 -= 14;
  }
  return words;
}

std::vector<std::string> texts(const std::vector<Word>& words) {
  std::vector<std::string> found;
  for (const Word& word : words) found.push_back(word.text);
  return found;
}

TEST(CardRateChartTest, HeadingCaptionsAndRows) {
  const RateChart chart = rate_chart(
      lines({"INTEREST RATE CHART", "Type Rate", "of balance", "Purchases 19.99 100.00", "Cash 22.99 0.00",
             "Fees 1.00 2.00", "After the chart", "Later 1.00 2.00"}),
      4.0);
  EXPECT_EQ(texts(chart.figures), (std::vector<std::string>{"19.99", "100.00", "22.99", "0.00", "1.00", "2.00"}));
  // The three heading words, two caption lines of two words and three rows of three words make 16.
  // The last line has the shape of a row but follows the line that ended the chart, so its figures
  // stay out.
  EXPECT_EQ(chart.region.size(), 3u + 2u + 2u + 9u);
}

TEST(CardRateChartTest, WhereTheChartEnds) {
  struct Case {
    std::vector<std::string_view> lines;
    std::size_t figures;
    std::size_t region;
    const char* why;
  };
  // The region count tells how far the chart reached: 0 means no heading was recognised, 3 the
  // heading alone, 4 the heading and a caption word, 6 the heading and one row. A line without
  // figures is a caption before the first row but ends the chart after it.
  const Case cases[] = {
      {{"INTEREST RATE CHART TODAY", "Purchases 19.99 100.00"}, 0, 0, "extra words on the heading line"},
      {{"Interest Rate Chart", "Purchases 19.99 100.00"}, 0, 0, "heading in another case"},
      {{"INTEREST RATE CHART", "JAN 05 SHOP 19.99 100.00"}, 0, 3, "a dated row ends it at once"},
      {{"INTEREST RATE CHART", "Caption"}, 0, 4, "captions to the page's end"},
      {{"INTEREST RATE CHART", "Purchases $19.99 100.00"}, 0, 3, "a rate with a dollar sign"},
      {{"INTEREST RATE CHART", "Purchases 19.99"}, 0, 3, "one figure"},
      {{"INTEREST RATE CHART", "Purchases 19.99% 100.00"}, 0, 3, "a percent sign in the rate's word"},
      {{"INTEREST RATE CHART", "A 1.00 2.00", "gap", "B 3.00 4.00"}, 2, 6, "a figureless line between rows"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    const RateChart chart = rate_chart(lines(item.lines), 4.0);
    EXPECT_EQ(chart.figures.size(), item.figures);
    EXPECT_EQ(chart.region.size(), item.region);
  }
}

}  // namespace
}  // namespace cw::card
