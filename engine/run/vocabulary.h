#pragma once
// What the run's roads share: their constants, the outcome one input contributes
// to the run, the engine logger's name, and the printed form of a page list.
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/results.h"
#include "engine/ocr/ocr_constants.h"

namespace cw {

// Public: the reason of the two checks that cannot run on a statement no reader reads,
// and the reason of an input whose processing failed.
inline constexpr std::string_view LAYOUT_GENERATION_UNKNOWN = "layout_generation_unknown";
inline constexpr std::string_view ENGINE_ERROR = "engine_error";
// Fewer text-layer tokens than this make a PDF a scan; intake routing reads it too.
inline constexpr int SCAN_TOKEN_FLOOR = 20;

}  // namespace cw

namespace cw::run {

// The first OCR engine's name: images and scans are recognised with it.
inline constexpr std::string_view SCAN_ENGINE = ENGINE_RAPIDOCR;
// Words recognised from a scan are read a second time by the second engine.
inline constexpr bool SCAN_SECOND_READ = true;
inline constexpr std::string_view ROUTE_FINDING_CHECK = to_name(CheckId::kExtractionRouteConfirmation);
inline constexpr std::string_view PAGE_NOT_ACCOUNTED_FOR = "page_not_accounted_for";
inline constexpr std::string_view PAGE_CLAIMED_TWICE = "page_claimed_twice";
inline constexpr std::string_view READER_ERROR = "reader_error";
inline constexpr std::string_view OCR_FAILED = ROUTE_OCR_FAILED;
inline constexpr std::string_view IMAGE_UNREADABLE = "image_unreadable";
inline constexpr std::string_view PAGE_TURNED_UPSIDE_DOWN = "page_turned_upside_down";

// The reason of an input the PDF road cannot read at all.
inline constexpr std::string_view EXTRACTION_ERROR = "ExtractionError";

inline constexpr std::string_view INPUT_CHECK = to_name(CheckId::kInput);
inline constexpr std::string_view DISCOVERY_CHECK = to_name(CheckId::kDiscovery);
inline constexpr std::string_view ACQUISITION_CHECK = to_name(CheckId::kAcquisition);
inline constexpr std::string_view OCR_CHECK = to_name(CheckId::kOcr);
inline constexpr std::string_view DETECT_CHECK = to_name(CheckId::kDetect);
inline constexpr std::string_view READ_CHECK = to_name(CheckId::kRead);

inline const std::string kEngineLog = "cobblewhistle.engine";

// What one input contributes to a run.
struct InputOutcome {
  InputResult input;
  std::vector<StatementResult> statements = {};
  // Findings about the input rather than one of its statements.
  std::vector<Finding> findings = {};
  bool operator==(const InputOutcome&) const = default;
};

// "[2, 4]"; "[]" for none.
std::string page_list(const std::vector<int>& pages);

}  // namespace cw::run
