/*
 * Checks how a reader is chosen for a document from the scores its detectors give. The best score
 * has to reach a minimum and lead the runner-up by a margin, or no reader is chosen and a reason
 * is given. Other tests cover how odd scores are cleaned, how many pages detection needs, and how
 * the institution is written to a description and read back. Readers are handed over as pointers,
 * so the vectors that own them have to outlive the result.
 */
#include "engine/run/detect.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/engine/run/log_capture.h"
#include "tests/engine/run/parsed_builder.h"
#include "tests/engine/run/test_readers.h"

namespace cw {
namespace {

using testing::fixed_reader;
using testing::pointers;

WordDocument document_naming(std::string masthead) {
  return WordDocument{.document_ref = "document_1",
                      .content_digest = "d",
                      .acquisition = "text_layer",
                      .pages = {PageWords{.number = 1,
                                          .width = 600,
                                          .height = 1000,
                                          .words = {testing::word("m", std::move(masthead), 1, 950.0)}}}};
}

TEST(Detect, ScoreAndMarginDecide) {
  struct Case {
    const char* why;
    std::vector<double> scores;
    // An index and not a pointer, since the readers are built afresh for each case.
    std::optional<std::size_t> chosen;
    double score;
    double runner_up;
    std::optional<std::string> reason;
  };
  // The scores are compared as plain doubles with no tolerance. 0.9 - 0.7 comes out slightly above
  // 0.2 and is accepted, while 1.0 - 0.8 comes out slightly below and is ambiguous. 0.75 is exact
  // in binary, so it can test the minimum itself.
  const Case cases[] = {
      {"no readers", {}, std::nullopt, 0.0, 0.0, "reader_not_available"},
      {"exactly the minimum", {0.75}, 0, 0.75, 0.0, std::nullopt},
      {"below the minimum, runner-up not reported", {0.7, 0.1}, std::nullopt, 0.7, 0.0, "reader_not_available"},
      {"0.9 over 0.7 is just over the margin", {0.9, 0.7}, 0, 0.9, 0.7, std::nullopt},
      {"1.0 over 0.8 is just under the margin", {1.0, 0.8}, std::nullopt, 1.0, 0.8, "reader_ambiguous"},
      {"a tie is ambiguous", {0.9, 0.9}, std::nullopt, 0.9, 0.9, "reader_ambiguous"},
      {"the best need not come first", {0.1, 0.95}, 1, 0.95, 0.1, std::nullopt},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    std::vector<Reader> readers;
    for (std::size_t index = 0; index < entry.scores.size(); ++index) {
      readers.push_back(fixed_reader("reader-" + std::to_string(index), entry.scores[index]));
    }
    // Pointers are taken only once the vector is full, because growing it could move the readers.
    const Detection detection = detect(document_naming("Scotiabank"), pointers(readers));
    // The institution comes from the masthead, so it is named even when no reader is chosen.
    EXPECT_EQ(detection.institution, "scotiabank");
    EXPECT_EQ(detection.reader, entry.chosen ? &readers[*entry.chosen] : nullptr);
    EXPECT_EQ(detection.score, entry.score);
    EXPECT_EQ(detection.runner_up, entry.runner_up);
    EXPECT_EQ(detection.reason, entry.reason);
  }
}

TEST(Detect, FailingDetectorScoresZeroWithOneWarningOfIdsAndTypeName) {
  testing::LogCapture log;
  const std::vector<Reader> readers = {
      testing::scoring_reader("broken-reader",
                              [](const WordDocument&) -> double { throw std::out_of_range("secret text"); }),
      fixed_reader("good-reader", 0.8)};
  const Detection detection = detect(document_naming("x"), pointers(readers));
  EXPECT_EQ(detection.reader, &readers[1]);
  EXPECT_EQ(detection.runner_up, 0.0);
  // Comparing the whole list proves there is one line and that the exception's message, "secret
  // text", is not in it. std::out_of_range is logged as IndexError.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"reader_detect_error reader=broken-reader exception=IndexError"});
}

TEST(DetectionScore, NonFiniteIsZeroSilentlyAndTheRestClamped) {
  testing::LogCapture log;
  const WordDocument document = document_naming("x");
  EXPECT_EQ(detection_score(fixed_reader("r", std::numeric_limits<double>::quiet_NaN()), document), 0.0);
  // Infinity becomes 0 and not 1: non-finite scores are dropped before clamping.
  EXPECT_EQ(detection_score(fixed_reader("r", std::numeric_limits<double>::infinity()), document), 0.0);
  EXPECT_EQ(detection_score(fixed_reader("r", 1.5), document), 1.0);
  EXPECT_EQ(detection_score(fixed_reader("r", -0.2), document), 0.0);
  EXPECT_TRUE(log.lines().empty());
}

TEST(DetectPages, LargestDeclaredAndInvalidDeclarationsRefused) {
  std::vector<Reader> readers = {fixed_reader("a", 0), fixed_reader("b", 0), fixed_reader("c", 0)};
  readers[1].detect_pages = 3;
  readers[2].detect_pages = 2;
  EXPECT_EQ(detect_pages(pointers(readers)), 3);
  EXPECT_EQ(detect_pages({}), 1);
  // The largest declaration is still 3, so this shows that each one is checked and not just the
  // winner.
  readers[0].detect_pages = 0;
  // Caught by hand so that the message can be compared too.
  try {
    detect_pages(pointers(readers));
    FAIL() << "expected InvalidValue";
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "detect_pages must be a whole number of pages, at least 1");
  }
}

TEST(CouldDetect, OwnAnswerOverridesTheScore) {
  Reader own = fixed_reader("own", 0.9);
  // Says no although the score of 0.9 would be enough.
  own.could_detect = [](const WordDocument&) { return false; };
  const WordDocument first = document_naming("x");
  EXPECT_FALSE(could_detect(first, {&own}));
  const Reader scoring = fixed_reader("scoring", 0.75);
  // One reader that could detect is enough; the second has no answer of its own and counts by its
  // score, exactly the minimum.
  EXPECT_TRUE(could_detect(first, {&own, &scoring}));
  EXPECT_FALSE(could_detect(first, {}));
}

TEST(Description, RoundTripsOnlyKnownKeys) {
  EXPECT_EQ((Detection{.institution = std::nullopt, .reader = nullptr}).description(), "institution=unknown");
  EXPECT_EQ((Detection{.institution = "td", .reader = nullptr}).description(), "institution=td");
  EXPECT_EQ(institution_from_description("institution=td"), "td");
  // "unknown" is what an absent institution is written as, so it reads back as none. The other
  // rows show that case, leading text and an empty key are refused too.
  for (const char* detail : {"institution=unknown", "institution=TD", "x institution=td", "institution="}) {
    SCOPED_TRACE(detail);
    EXPECT_EQ(institution_from_description(detail), std::nullopt);
  }
  EXPECT_EQ(institution_from_description(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace cw
