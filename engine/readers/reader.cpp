/*
 * Turns readers' raw detection results into scores in [0, 1], picks at most one winner from a list
 * of them, and resolves optional reader declarations to checked values. detection_score passes
 * what detect returns through normalise_score and absorbs its exceptions, while could_be_detected
 * holds the same score against the threshold on leading pages alone. A declaration out of range
 * throws InvalidValue when it is asked for, not when the reader is built.
 */
#include "engine/readers/reader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace cw {
namespace {

constexpr const char* kLogComponent = "cobblewhistle.engine";

}  // namespace

PageNumbering page_numbering(std::string_view pattern, int first) {
  return PageNumbering{.pattern = std::make_shared<const Regex>(pattern), .first = first};
}

PageNumbering page_n_of_m() {
  static const PageNumbering numbering = page_numbering(R"(\bPage:?\s?(\d{1,3})\s?of\s?(\d{1,3})\b)");
  return numbering;
}

double normalise_score(double raw) {
  // Infinity counts as 0 too, not as a perfect 1, and NaN has to be caught here because clamp
  // would return it unchanged.
  if (!std::isfinite(raw)) return 0.0;
  return std::clamp(raw, 0.0, 1.0);
}

double detection_score(const Reader& reader, const WordDocument& document) {
  // One reader's defect never stops another from being considered.
  try {
    // Calling an empty function would throw and be logged as a reader error; no detect simply
    // scores 0.
    if (!reader.detect) return 0.0;
    return normalise_score(reader.detect(document));
  } catch (const std::exception& error) {
    log_event(spdlog::level::warn, kLogComponent, "reader_detect_error",
              {{"reader", LogId(reader.id)}, {"exception", LogId(exception_type_name(error))}});
  } catch (...) {
    log_event(spdlog::level::warn, kLogComponent, "reader_detect_error",
              {{"reader", LogId(reader.id)}, {"exception", LogId("unknown")}});
  }
  return 0.0;
}

std::optional<std::size_t> choose_reader(const std::vector<double>& scores) {
  if (scores.empty()) return std::nullopt;
  std::size_t best = 0;
  for (std::size_t index = 1; index < scores.size(); ++index) {
    // A tie keeps the earlier index, but the margin test then refuses it: 0.9 against 0.9 would
    // need 1.1.
    if (scores[index] > scores[best]) best = index;
  }
  double runner_up = 0.0;
  for (std::size_t index = 0; index < scores.size(); ++index) {
    if (index != best) runner_up = std::max(runner_up, scores[index]);
  }
  if (scores[best] < DETECTION_THRESHOLD) return std::nullopt;
  // Compared as best >= runner-up + margin so that 1.0 against 0.8 is a clear win
  // despite binary rounding of the difference.
  if (scores.size() > 1 && scores[best] < runner_up + DETECTION_MARGIN) return std::nullopt;
  return best;
}

int detect_pages_of(const Reader& reader) {
  const int pages = reader.detect_pages.value_or(1);
  if (pages < 1) throw InvalidValue(std::string(kDetectPagesMessage));
  return pages;
}

int pages_needed(const std::vector<const Reader*>& candidates) {
  // Starting at 1 covers an empty list. One candidate with an invalid detect_pages makes the whole
  // call throw.
  int needed = 1;
  for (const Reader* reader : candidates) needed = std::max(needed, detect_pages_of(*reader));
  return needed;
}

bool could_be_detected(const Reader& reader, const WordDocument& first_pages) {
  // A declared could_detect replaces the score entirely, and its exceptions reach the caller,
  // unlike those of detect.
  if (reader.could_detect) return reader.could_detect(first_pages);
  return detection_score(reader, first_pages) >= DETECTION_THRESHOLD;
}

int tail_days_of(const Reader& reader) {
  const int days = reader.period_tail_days.value_or(0);
  if (days < 0 || days > kMaxPeriodTailDays) throw InvalidValue(std::string(kTailDaysMessage));
  return days;
}

bool is_required(const Reader& reader, std::string_view control_id) {
  const std::optional<ControlId> control = from_name<ControlId>(control_id);
  return control && reader.required_controls.contains(*control);
}

}  // namespace cw
