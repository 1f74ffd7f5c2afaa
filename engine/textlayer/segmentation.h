#pragma once
// Word boundaries that look like one printed amount cut in two.
#include <map>
#include <string_view>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/extraction.h"

namespace cw {

bool is_suspect_money_split(const WordBoundaryEvidence& boundary, std::string_view preceding_text,
                            std::string_view following_text);
ExtractionFinding segmentation_finding(const WordBoundaryEvidence& boundary);
std::vector<ExtractionFinding> assess_segmentation(const std::vector<TokenPage>& pages,
                                                   const std::map<int, std::vector<WordBoundaryEvidence>>& boundaries);
// Fixed four decimals, ties to even from the exact double, "inf" for infinity.
std::string detail_number(double value);

}  // namespace cw
