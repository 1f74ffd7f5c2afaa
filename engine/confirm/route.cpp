/*
 * Names one fixed route whatever the input; only the reasons vary, and the set both sorts them and
 * drops repeats.
 */
#include "engine/confirm/route.h"

#include <set>

#include "engine/model/words.h"

namespace cw {

ReadingRoute route_for(const ExtractionAssessment& assessment, const std::optional<std::string>& confirmation_status) {
  std::set<std::string> distinct;
  for (const ExtractionFinding& finding : assessment.blocking_findings()) distinct.insert(finding.reason);
  std::vector<std::string> reasons(distinct.begin(), distinct.end());
  // Added after the sorting, so it stays last.
  if (confirmation_status) reasons.push_back(*confirmation_status);
  return ReadingRoute{.route = std::string(ACQUISITION_OCR_TEXT_REFUSED), .reasons = std::move(reasons)};
}

}  // namespace cw
