/*
 * Checks how route_for turns an assessment's findings and an optional status into a route with an
 * ordered list of reasons.
 */
#include "engine/confirm/route.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

ExtractionFinding blocking(std::string reason) {
  return ExtractionFinding{.category = "font_mapping", .reason = std::move(reason), .blocking = true, .resource_ref = "r"};
}

TEST(RouteForTest, DistinctSortedReasonsThenTheStatus) {
  ExtractionAssessment assessment{.document_ref = "document_1",
                                  .findings = {blocking("mapping_malformed"), blocking("mapping_absent"),
                                               blocking("mapping_absent")}};
  const ReadingRoute route = route_for(assessment, "route_not_confirmable");
  EXPECT_EQ(route.route, "ocr_text_layer_refused");
  EXPECT_EQ(route.reasons, (std::vector<std::string>{"mapping_absent", "mapping_malformed", "route_not_confirmable"}));
  // "a_status" would sort ahead of both mapping reasons, so finding it last shows the status is
  // appended after the sorting.
  EXPECT_EQ(route_for(assessment, "a_status").reasons.back(), "a_status");
  EXPECT_EQ(route_for(ExtractionAssessment{.document_ref = "d"}, std::nullopt).reasons, std::vector<std::string>{});
  // An empty status is still added as a reason; only std::nullopt adds none.
  EXPECT_EQ(route_for(ExtractionAssessment{.document_ref = "d"}, "").reasons, std::vector<std::string>{""});
}

}  // namespace
}  // namespace cw
