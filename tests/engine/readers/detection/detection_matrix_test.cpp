// Every registered reader's generated statement against every reader of its route:
// detection must choose the fixture's own reader and no other.
#include <gtest/gtest.h>

#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "tests/support/reader_fixtures.h"

namespace cw {
namespace {

TEST(DetectionMatrixTest, EachFixtureChoosesOnlyItsOwnReader) {
  for (const Reader* owner : READERS) {
    const auto entry = fixture::reader_fixture(owner->id);
    ASSERT_TRUE(entry.has_value()) << owner->id << " is registered without a fixture";
    SCOPED_TRACE(owner->id);
    const WordDocument words = entry->words();
    const auto candidates = candidate_readers(entry->acquisition);
    const Detection detection = detect(words, candidates);
    ASSERT_NE(detection.reader, nullptr) << detection.reason.value_or("");
    EXPECT_EQ(detection.reader->id, owner->id);
    // Every other candidate of the route stays below the threshold, not merely behind.
    for (const Reader* reader : candidates) {
      if (reader != owner) {
        EXPECT_LT(detection_score(*reader, words), DETECTION_THRESHOLD) << reader->id;
      }
    }
  }
}

}  // namespace
}  // namespace cw
