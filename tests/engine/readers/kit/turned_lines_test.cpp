#include "engine/readers/kit/turned_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

// A summary panel on the left (label, figure), lines 14 points apart, and a box on the
// right whose lines stand 5.5 points above the panel's next line; the page turned by
// `degrees` about its middle (positive raises the right).
std::vector<Word> turned_panel(double degrees) {
  struct Placed {
    const char* text;
    double x0;
    double width;
    double baseline;
  };
  const Placed printed[] = {
      {"Previous balance", 48, 110, 650},    {"1,000.00", 314, 31, 650},
      {"Payments and credits", 48, 80, 636}, {"524.15", 321, 24, 636},
      {"Purchases and other charges", 48, 110, 622}, {"993.71", 321, 24, 622},
      {"Credit limit", 390, 40, 641.5},      {"$5,000.00", 528, 36, 641.5},
      {"Available credit", 390, 58, 627.5},  {"$3,765.44", 528, 36, 627.5},
      {"Minimum payment due", 390, 80, 613.5}, {"$10.00", 539, 25, 613.5},
  };
  const double rise = std::tan(degrees * M_PI / 180.0);
  std::vector<Word> words;
  for (const Placed& word : printed) {
    const double middle = word.x0 + word.width / 2;
    words.push_back(word_at(word.text, word.x0, word.baseline + rise * (middle - 306), word.width, 8));
  }
  return words;
}

std::set<std::string> texts_of(const std::vector<std::vector<const Word*>>& lines) {
  std::set<std::string> out;
  for (const auto& line : lines) out.insert(line_text(line));
  return out;
}

TEST(KitTurnedLines, ALineBesideAnotherStaysItsOwnWhicheverWayThePageTurns) {
  const std::set<std::string> printed = {"Previous balance 1,000.00",  "Payments and credits 524.15",
                                         "Purchases and other charges 993.71", "Credit limit $5,000.00",
                                         "Available credit $3,765.44",  "Minimum payment due $10.00"};
  for (const double degrees : {-0.4, -0.3, 0.0, 0.35, 0.4}) {
    SCOPED_TRACE(degrees);
    const std::vector<Word> words = turned_panel(degrees);
    EXPECT_EQ(texts_of(row_views_along_slope(words, 5.0)), printed);
  }
  // Grouped by height alone, the right box's line takes the left of the panel's line
  // below it and leaves its figure alone: the shape the grouping above must meet.
  const std::set<std::string> flat = texts_of(row_views_by_y(turned_panel(-0.3), 5.0));
  EXPECT_TRUE(flat.contains("993.71")) << "the page no longer shows the fault";
}

TEST(KitTurnedLines, SlopeIsMeasuredOnlyOnASlightTurnAndEnoughPairs) {
  struct Case {
    const char* why;
    std::vector<Word> words;
    double slope;
  };
  const std::vector<Word> panel = turned_panel(-0.3);
  // Short lines rising 3.4 degrees, each pair within the tolerance of one line.
  std::vector<Word> steep;
  for (int line = 0; line < 6; ++line) {
    steep.push_back(word_at("Label", 48, 700 - 20.0 * line, 20, 8));
    steep.push_back(word_at("1.00", 88, 702.4 - 20.0 * line, 20, 8));
  }
  const Case cases[] = {
      {"a turned panel", panel, std::tan(-0.3 * M_PI / 180.0)},
      {"an upright panel", turned_panel(0.0), 0.0},
      {"three pairs tell nothing", std::vector<Word>(panel.begin(), panel.begin() + 6), 0.0},
      {"no slight turn", steep, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(line_slope(c.words, 5.0), c.slope, 1e-6);
  }
}

}  // namespace
}  // namespace cw::reader_kit
