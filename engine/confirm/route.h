#pragma once
// The declared OCR route: a refused text layer read like a scan, decided from
// the refusal alone, with every reason that decided it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/extraction.h"
#include "engine/model/results.h"

namespace cw {

// Distinct blocking reasons in ascending order, then the confirmation status when present.
ReadingRoute route_for(const ExtractionAssessment& assessment, const std::optional<std::string>& confirmation_status);

}  // namespace cw
