/*
 * Covers small helpers for lines: choosing a tolerance by word source, naming a line's position,
 * converting digit runs, reading page markers and scoring marks. Digit runs and page markers share
 * one rule, that a run too long to convert gives no value instead of overflowing.
 */
#include "engine/readers/kit/lines.h"

#include <gtest/gtest.h>

#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

TEST(KitLines, ToleranceFromTheReadersTable) {
  // Keys match whole: ocr is also the start of the second key, yet each gets its own value. The
  // last argument is the fallback when the table has no such key or no entries.
  constexpr LineTolerance table[] = {{"ocr", 5.0}, {"ocr_text_layer_refused", 5.5}};
  EXPECT_EQ(line_tolerance(table, "ocr", 4.0), 5.0);
  EXPECT_EQ(line_tolerance(table, "ocr_text_layer_refused", 4.0), 5.5);
  EXPECT_EQ(line_tolerance(table, "text_layer", 4.0), 4.0);
  EXPECT_EQ(line_tolerance({}, "ocr", 2.0), 2.0);
}

TEST(KitLines, FindingLocationRoundsHalfToEven) {
  struct Case {
    double y0;
    std::string_view expected;
  };
  // A half goes to the even neighbour, so 522.5 gives 522 and 523.5 gives 524; rounding halves up
  // would give 523 for the first and 1 for 0.5.
  constexpr Case cases[] = {{523.49, "y=523"}, {522.5, "y=522"}, {523.5, "y=524"}, {100.2, "y=100"}, {0.5, "y=0"}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.y0);
    // The lowest bottom edge of the line, whichever word carries it.
    EXPECT_EQ(at({word_at("A", 40, item.y0 + 3), word_at("B", 80, item.y0)}), item.expected);
  }
}

TEST(KitLines, DigitRunsConvertOnlyWhenShortEnough) {
  struct Case {
    std::string_view digits;
    std::optional<int> expected;
  };
  // The cut falls between nine and ten digits: 1000000000 is refused although it would fit a
  // 32-bit int. Leading zeros are accepted, a sign is not.
  const Case cases[] = {
      {"7", 7},
      {"007", 7},
      {"999999999", 999999999},
      {"1000000000", std::nullopt},
      {"1234567890123456789012345", std::nullopt},
      {"", std::nullopt},
      {"1a", std::nullopt},
      {"-1", std::nullopt},
      {"\xd9\xa3", 3},  // ARABIC-INDIC DIGIT THREE
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.digits);
    EXPECT_EQ(digits_int(item.digits), item.expected);
  }
}

TEST(KitLines, PageMarkers) {
  // The optional blanks let Page1of12 match. The groups set no length limit, so a 25-digit run
  // matches the pattern and is refused only when it is converted.
  static const Regex pattern(R"(\bPage\s?(\d+)\s?of\s?(\d+)\b)");
  struct Case {
    std::vector<std::string> texts;
    std::optional<PageMarker> expected;
  };
  const Case cases[] = {
      {{"Page 2 of 3"}, PageMarker{2, 3}},
      {{"no marker", "Page1of12"}, PageMarker{1, 12}},
      // A long digit run is an unread marker, never an overflow; a later line may still give one.
      {{"Page 1234567890123456789012345 of 3"}, std::nullopt},
      {{"Page 1 of 1234567890123456789012345", "Page 3 of 4"}, PageMarker{3, 4}},
      {{}, std::nullopt},
  };
  for (const Case& item : cases) {
    // The last case has no texts, and calling front() on an empty vector is undefined.
    SCOPED_TRACE(item.texts.empty() ? "" : item.texts.front());
    EXPECT_EQ(first_marker(item.texts, pattern), item.expected);
  }
}

TEST(KitLines, ScoreFromCountedMarks) {
  // The score is the share of marks that are set. These fractions are exact in binary, so plain
  // equality is enough.
  EXPECT_EQ(score_marks({true, true, true, true}), 1.0);
  EXPECT_EQ(score_marks({true, false, true, false}), 0.5);
  EXPECT_EQ(score_marks({false, false, false, false}), 0.0);
  EXPECT_EQ(score_marks({true, true, true, false}), 0.75);
  // Weighed down, a partial match stays partial; every mark still scores 1.0.
  EXPECT_EQ(score_marks({true, true, true, false}, 0.5), 0.375);
  // The weight is not applied to a full set, which would otherwise score 0.5.
  EXPECT_EQ(score_marks({true, true, true, true}, 0.5), 1.0);
}

}  // namespace
}  // namespace cw::reader_kit
