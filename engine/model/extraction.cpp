/*
 * Reaches the verdict on a text layer from its findings alone: a single blocking finding blocks
 * it, and an assessment with no findings is not blocked.
 */
#include "engine/model/extraction.h"

#include <algorithm>

namespace cw {

std::vector<ExtractionFinding> ExtractionAssessment::blocking_findings() const {
  std::vector<ExtractionFinding> blocking;
  std::copy_if(findings.begin(), findings.end(), std::back_inserter(blocking),
               [](const ExtractionFinding& finding) { return finding.blocking; });
  return blocking;
}

bool ExtractionAssessment::blocked() const {
  return std::any_of(findings.begin(), findings.end(), [](const ExtractionFinding& finding) { return finding.blocking; });
}

}  // namespace cw
