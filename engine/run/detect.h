#pragma once
// Which reader, if any, reads a document's layout: every candidate scores the
// document, and the best wins only with MIN_SCORE and MARGIN over the runner-up.
// Never picks a reader for coming closest.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/reader.h"

namespace cw {

// Detection's names for the readers' own threshold and margin: one number each.
inline constexpr double MIN_SCORE = DETECTION_THRESHOLD;
inline constexpr double MARGIN = DETECTION_MARGIN;
inline constexpr std::string_view READER_NOT_AVAILABLE = "reader_not_available";
inline constexpr std::string_view READER_AMBIGUOUS = "reader_ambiguous";

struct Detection {
  // The institution key the masthead names.
  std::optional<std::string> institution;
  const Reader* reader;
  double score = 0.0;
  double runner_up = 0.0;
  // None when a reader is chosen.
  std::optional<std::string> reason = std::nullopt;

  // "institution=<key>" or "institution=unknown": structural, never document text.
  std::string description() const;
};

Detection detect(const WordDocument& document, const std::vector<const Reader*>& readers);
// How many leading pages detection needs among the readers (1 with none); throws
// InvalidValue "detect_pages must be a whole number of pages, at least 1".
int detect_pages(const std::vector<const Reader*>& readers);
// Whether any reader could still be detected on a document starting with `first`.
bool could_detect(const WordDocument& first, const std::vector<const Reader*>& readers);
// The institution key a description carries; none for "unknown" or anything else.
std::optional<std::string> institution_from_description(const std::optional<std::string>& detail);

}  // namespace cw
