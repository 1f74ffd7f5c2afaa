#pragma once
// The acquisition gate's records: what was established about each font's mapping
// and each word boundary, the structural findings and the verdict on a text layer.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/shared_text.h"
#include "engine/model/evidence.h"

namespace cw {

struct FontMappingEvidence {
  std::string resource_ref;
  std::optional<std::string> subtype;
  std::string encoding_class;
  bool tounicode_present;
  bool tounicode_parseable;
  bool embedded_font_program;
  std::optional<std::string> independent_route;
  std::string comparison;
  int disagreeing_code_count;
  int compared_code_count;
  std::vector<int> pages;
  bool used;
  std::string status;
  bool operator==(const FontMappingEvidence&) const = default;
};

struct WordBoundaryEvidence {
  int page_number;
  bool stream_consecutive;
  BoundingBox previous_box;
  BoundingBox next_box;
  double previous_baseline;
  double next_baseline;
  double baseline_difference;
  double horizontal_gap;
  double preceding_advance;
  SharedText font_ref;
  double font_size;
  SplitReason split_reason;
  // Page points per text-space unit along the writing direction of the previous
  // glyph, so the ratio compares a gap and an advance in the same space (text
  // drawn at 1 Tf under a scaled text matrix would otherwise read ten times wide).
  double advance_scale = 1.0;

  // The gap as a fraction of the preceding glyph's own advance; infinite when that
  // advance is not positive, so such a boundary never counts as sub-glyph.
  double gap_advance_ratio() const {
    double advance = preceding_advance * advance_scale;
    return preceding_advance > 0 && advance > 0 ? horizontal_gap / advance : std::numeric_limits<double>::infinity();
  }
  bool operator==(const WordBoundaryEvidence&) const = default;
};

struct ExtractionFinding {
  std::string category;
  std::string reason;
  bool blocking;
  std::optional<std::string> resource_ref = std::nullopt;
  std::optional<int> page_number = std::nullopt;
  // Structural only: counts, ratios, classes; never text.
  std::optional<std::string> detail = std::nullopt;

  // "<category>:<reason>".
  std::string as_text() const { return category + ":" + reason; }
  bool operator==(const ExtractionFinding&) const = default;
};

inline constexpr std::string_view STATUS_BLOCKED = to_name(AssessmentStatus::kBlocked);
inline constexpr std::string_view STATUS_NO_BLOCKING_DEFECT = to_name(AssessmentStatus::kNoBlockingDefect);
inline constexpr std::string_view REASON_TEXT_LAYER_UNRELIABLE = TEXT_LAYER_UNRELIABLE;

struct ExtractionAssessment {
  std::string document_ref;
  std::string extraction_path = std::string(EXTRACTION_TEXT_LAYER);
  std::vector<FontMappingEvidence> fonts = {};
  std::vector<ExtractionFinding> findings = {};
  std::vector<WordBoundaryEvidence> boundaries = {};

  std::vector<ExtractionFinding> blocking_findings() const;
  bool blocked() const;
  std::string_view status() const { return blocked() ? STATUS_BLOCKED : STATUS_NO_BLOCKING_DEFECT; }
  std::optional<std::string> reason() const {
    return blocked() ? std::optional<std::string>(REASON_TEXT_LAYER_UNRELIABLE) : std::nullopt;
  }
  bool operator==(const ExtractionAssessment&) const = default;
};

}  // namespace cw
