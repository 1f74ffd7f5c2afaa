#include "engine/run/detect.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/run/institutions.h"
#include "engine/run/masthead.h"
#include "engine/run/vocabulary.h"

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

double guarded_score(const Reader& reader, const WordDocument& document) {
  double score = 0.0;
  try {
    if (!reader.detect) throw InvalidValue("reader declares no detector");
    score = reader.detect(document);
  } catch (const std::exception& error) {
    log_event(spdlog::level::warn, run::kEngineLog, "reader_detect_error",
              {{"reader", LogId(reader.id)}, {"exception", LogId(exception_type_name(error))}});
    return 0.0;
  }
  if (!std::isfinite(score)) return 0.0;
  return std::clamp(score, 0.0, 1.0);
}

Detection detect(const WordDocument& document, const std::vector<const Reader*>& readers) {
  std::optional<std::string> institution = institution_of(masthead_words(document));
  std::vector<std::pair<double, std::size_t>> ranked;
  ranked.reserve(readers.size());
  for (std::size_t position = 0; position < readers.size(); ++position) {
    ranked.emplace_back(guarded_score(*readers[position], document), position);
  }
  // Descending score; the larger position first among equals (never decisive, since
  // a tie at the top is ambiguous).
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  if (ranked.empty() || ranked.front().first < MIN_SCORE) {
    return without_reader(std::move(institution), ranked.empty() ? 0.0 : ranked.front().first, 0.0,
                          READER_NOT_AVAILABLE);
  }
  const auto [best, position] = ranked.front();
  const double runner_up = ranked.size() > 1 ? ranked[1].first : 0.0;
  if (best - runner_up < MARGIN) return without_reader(std::move(institution), best, runner_up, READER_AMBIGUOUS);
  return Detection{.institution = std::move(institution),
                   .reader = readers[position],
                   .score = best,
                   .runner_up = runner_up,
                   .reason = std::nullopt};
}

int detect_pages(const std::vector<const Reader*>& readers) {
  int needed = 1;
  for (const Reader* reader : readers) {
    if (reader->detect_pages && *reader->detect_pages < 1) throw InvalidValue(std::string(kDetectPagesInvalid));
  }
  for (const Reader* reader : readers) needed = std::max(needed, reader->detect_pages.value_or(1));
  return needed;
}

bool could_detect(const WordDocument& first, const std::vector<const Reader*>& readers) {
  for (const Reader* reader : readers) {
    if (reader->could_detect) {
      if (reader->could_detect(first)) return true;
    } else if (guarded_score(*reader, first) >= MIN_SCORE) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> institution_from_description(const std::optional<std::string>& detail) {
  if (!detail || !detail->starts_with(kDescriptionPrefix)) return std::nullopt;
  const std::string rest = detail->substr(kDescriptionPrefix.size());
  for (const InstitutionTerms& entry : INSTITUTIONS) {
    if (entry.key == rest) return rest;
  }
  return std::nullopt;
}

}  // namespace cw
