#pragma once
// The declared OCR route: a refused text layer read like a scan, decided from
// the refusal alone, with every reason that decided it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/extraction.h"
#include "engine/model/results.h"

namespace cw {

// The reason of the finding that records an input read on the declared route.
inline constexpr std::string_view READ_BY_OCR_ROUTE = "read_by_ocr_text_layer_refused";

// Distinct blocking reasons in ascending order, then the confirmation status when present.
ReadingRoute route_for(const ExtractionAssessment& assessment, const std::optional<std::string>& confirmation_status);

}  // namespace cw
