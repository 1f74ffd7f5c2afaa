/*
 * Scores a document against each candidate reader and returns either one clear winner or the
 * reason there is none. The institution comes separately from the masthead words and is reported
 * either way, so it can be known even when no reader is chosen. Detection::description and
 * institution_from_description write and read the same prefixed text, so the two must change
 * together.
 */
#include "engine/run/detect.h"

#include <algorithm>
#include <utility>

#include "engine/model/institution_terms.h"
#include "engine/run/masthead.h"

namespace cw {
namespace {

constexpr std::string_view kDescriptionPrefix = "institution=";

Detection without_reader(std::optional<std::string> institution, double score, double runner_up,
                         std::string_view reason) {
  return Detection{.institution = std::move(institution),
                   .reader = nullptr,
                   .score = score,
                   .runner_up = runner_up,
                   .reason = std::string(reason)};
}

}  // namespace

std::string Detection::description() const {
  return std::string(kDescriptionPrefix) + (institution && !institution->empty() ? *institution : "unknown");
}

Detection detect(const WordDocument& document, const std::vector<const Reader*>& readers) {
  std::optional<std::string> institution = institution_of(masthead_words(document));
  std::vector<std::pair<double, std::size_t>> ranked;
  ranked.reserve(readers.size());
  for (std::size_t position = 0; position < readers.size(); ++position) {
    // The position travels with the score so that the reader can still be found after sorting.
    ranked.emplace_back(detection_score(*readers[position], document), position);
  }
  // Descending score; the larger position first among equals (never decisive, since
  // a tie at the top is ambiguous).
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  // The empty test must come first, because front() needs an element. A score equal to MIN_SCORE
  // is enough to go on.
  if (ranked.empty() || ranked.front().first < MIN_SCORE) {
    return without_reader(std::move(institution), ranked.empty() ? 0.0 : ranked.front().first, 0.0,
                          READER_NOT_AVAILABLE);
  }
  const auto [best, position] = ranked.front();
  // A lone reader is measured against 0.0, so its own score must also reach MARGIN.
  const double runner_up = ranked.size() > 1 ? ranked[1].first : 0.0;
  // The runner-up counts even when it is below MIN_SCORE itself.
  if (best - runner_up < MARGIN) return without_reader(std::move(institution), best, runner_up, READER_AMBIGUOUS);
  return Detection{.institution = std::move(institution),
                   .reader = readers[position],
                   .score = best,
                   .runner_up = runner_up,
                   .reason = std::nullopt};
}

int detect_pages(const std::vector<const Reader*>& readers) { return pages_needed(readers); }

bool could_detect(const WordDocument& first, const std::vector<const Reader*>& readers) {
  // An empty reader list gives false.
  return std::any_of(readers.begin(), readers.end(),
                     [&first](const Reader* reader) { return could_be_detected(*reader, first); });
}

std::optional<std::string> institution_from_description(const std::optional<std::string>& detail) {
  if (!detail || !detail->starts_with(kDescriptionPrefix)) return std::nullopt;
  const std::string rest = detail->substr(kDescriptionPrefix.size());
  // The rest must equal a listed key exactly, so arbitrary text after the prefix is not passed on
  // as an institution.
  for (const InstitutionTerms& entry : INSTITUTIONS) {
    if (entry.key == rest) return rest;
  }
  return std::nullopt;
}

}  // namespace cw
