#pragma once
// Word boundaries that look like one printed amount cut in two.
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/extraction.h"

namespace cw {

bool is_suspect_money_split(const WordBoundaryEvidence& boundary, std::string_view preceding_text,
                            std::string_view following_text);
ExtractionFinding segmentation_finding(const WordBoundaryEvidence& boundary);
// One page's findings, appended in boundary order: the document's assessment is
// every page's in page order, so a page can be assessed as soon as it is grouped.
void assess_page_segmentation(const TokenPage& page, std::span<const WordBoundaryEvidence> boundaries,
                              std::vector<ExtractionFinding>& findings);
std::vector<ExtractionFinding> assess_segmentation(const std::vector<TokenPage>& pages,
                                                   const std::map<int, std::vector<WordBoundaryEvidence>>& boundaries);
// Fixed four decimals, ties to even from the exact double, "inf" for infinity.
std::string detail_number(double value);

}  // namespace cw
