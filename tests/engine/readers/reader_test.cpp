/*
 * Checks how a reader's detect result becomes a decision, using stub readers and an empty
 * document. A raw score is normalised, with a throwing detect scoring zero, and a list of scores
 * yields the index of one reader or none. The remaining tests cover the optional settings a reader
 * may carry: pages needed for detection, tail days and its own could_detect. Out-of-range settings
 * raise InvalidValue with a fixed message when they are asked for, not when the reader is built.
 */
#include "engine/readers/reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/log.h"
#include "tests/support/logger_lines.h"

namespace cw {
namespace {

// Leaves detect_pages, period_tail_days and could_detect unset, so the tests of defaults see the
// struct's own values. A null detect is enough where a test only asks for pages or tail days.
Reader reader_scoring(DetectFunction detect) {
  return Reader{.id = "test-statement-text-g1",
                .institution = "td",
                .doc_kind = DocKind::kBankStatement,
                .status = SupportStatus::kExperimental,
                .acquisitions = {Acquisition::kTextLayer},
                .required_controls = {},
                .page_controls = false,
                .period_join = PeriodJoin::kNextDay,
                .masthead_ocr = false,
                .detect = std::move(detect),
                .read = [](const WordDocument&) { return std::vector<ParsedStatement>{}; }};
}

const WordDocument kDocument{.document_ref = "document_1", .content_digest = "", .acquisition = "text_layer",
                             .pages = {}};

// Infinity scores 0.0, not 1.0, so finiteness has to be settled before clamping; a clamp alone
// would turn a broken score into a perfect one.
TEST(ReaderTest, ScoresAreClampedAndNonFiniteCountsAsZero) {
  const struct {
    double raw;
    double score;
  } cases[] = {{1.7, 1.0},
               {-0.2, 0.0},
               {0.5, 0.5},
               {std::numeric_limits<double>::infinity(), 0.0},
               {-std::numeric_limits<double>::infinity(), 0.0},
               {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const auto& example : cases) {
    SCOPED_TRACE(example.raw);
    EXPECT_EQ(normalise_score(example.raw), example.score);
    EXPECT_EQ(detection_score(reader_scoring([&](const WordDocument&) { return example.raw; }), kDocument),
              example.score);
  }
}

TEST(ReaderTest, RaisingDetectCountsAsZeroAndLogsOnlyIdAndType) {
  std::vector<std::string> lines;
  {
    const testing::LoggerLines log("cobblewhistle.engine");
    const Reader broken = reader_scoring([](const WordDocument&) -> double { throw std::out_of_range("secret text"); });
    EXPECT_EQ(detection_score(broken, kDocument), 0.0);
    // Copied out while the capture is still alive, since the lines are examined after its scope
    // ends.
    lines = log.lines();
  }
  ASSERT_EQ(lines.size(), 1u);
  // The C++ out_of_range is logged under the name IndexError, and its message must stay out of the
  // line.
  EXPECT_NE(lines[0].find("reader_detect_error reader=test-statement-text-g1 exception=IndexError"), std::string::npos);
  EXPECT_EQ(lines[0].find("secret"), std::string::npos);
}

// The best score needs a height between 0.7 (refused) and 0.75 (accepted) and a lead of 0.2 over
// the next; a lone score has no lead to prove. In doubles 1.0 - 0.8 comes out just below 0.2, so a
// plain subtraction compared with 0.2 would refuse the exact-margin case.
TEST(ReaderTest, ChoosingNeedsThresholdAndMargin) {
  const struct {
    std::vector<double> scores;
    std::optional<std::size_t> chosen;
  } cases[] = {
      {{0.9, 0.8}, std::nullopt},  // margin under 0.2
      {{0.95, 0.6}, 0},
      {{0.6, 0.95}, 1},
      {{0.7}, std::nullopt},  // under the threshold
      {{0.75}, 0},
      {{1.0, 0.8}, 0},  // exactly the margin
      {{0.9, 0.9}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(::testing::PrintToString(example.scores));
    EXPECT_EQ(choose_reader(example.scores), example.chosen);
  }
}

TEST(ReaderTest, DetectPagesDefaultsToOneAndRefusesLessThanOne) {
  Reader one = reader_scoring(nullptr);
  Reader three = reader_scoring(nullptr);
  three.detect_pages = 3;
  EXPECT_EQ(pages_needed({}), 1);
  EXPECT_EQ(pages_needed({&one}), 1);
  // The largest need wins: 1 and 3 give 3.
  EXPECT_EQ(pages_needed({&one, &three}), 3);
  Reader zero = reader_scoring(nullptr);
  zero.detect_pages = 0;
  try {
    (void)pages_needed({&one, &zero});
    ADD_FAILURE();
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "detect_pages must be a whole number of pages, at least 1");
  }
}

TEST(ReaderTest, TailDaysDefaultToZeroAndStayWithinOne) {
  Reader reader = reader_scoring(nullptr);
  EXPECT_EQ(tail_days_of(reader), 0);
  reader.period_tail_days = 1;
  EXPECT_EQ(tail_days_of(reader), 1);
  for (const int days : {2, -1}) {
    reader.period_tail_days = days;
    try {
      (void)tail_days_of(reader);
      ADD_FAILURE();
    } catch (const InvalidValue& error) {
      EXPECT_STREQ(error.what(), "period_tail_days out of range");
    }
  }
}

TEST(ReaderTest, CouldBeDetectedAsksTheReaderWhenItDeclaresSo) {
  Reader scored = reader_scoring([](const WordDocument&) { return 0.8; });
  EXPECT_TRUE(could_be_detected(scored, kDocument));
  scored.detect = [](const WordDocument&) { return 0.5; };
  EXPECT_FALSE(could_be_detected(scored, kDocument));
  // detect still returns 0.5 here, so the true answer can only come from could_detect.
  scored.could_detect = [](const WordDocument&) { return true; };
  EXPECT_TRUE(could_be_detected(scored, kDocument));
}

}  // namespace
}  // namespace cw
