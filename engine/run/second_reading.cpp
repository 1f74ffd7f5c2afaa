/*
 * Withdraws confirmation from figures, names the route and reasons for a refused text layer,
 * prints a confirmation's counts and picks readers by acquisition label. The functions share no
 * state; only confirm_nothing uses bears_digit, to find the words it changes. Results are new
 * values, except that the readers chosen are the caller's own pointers.
 */
#include "engine/run/second_reading.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/core/unicode.h"

namespace cw::run {
namespace {

bool bears_digit(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (is_decimal(c)) return true;
    // Steps by whole characters, so a multi-byte one is tested once; the loop relies on
    // decode_utf8 reporting a length above zero.
    pos += length;
  }
  return false;
}

}  // namespace

WordDocument confirm_nothing(const WordDocument& words) {
  WordDocument unconfirmed = words;
  for (PageWords& page : unconfirmed.pages) {
    for (Word& word : page.words) {
      // The flag is only ever lowered: a word without a digit keeps the value it came with.
      if (bears_digit(word.text)) word.confirmed = false;
    }
  }
  return unconfirmed;
}

ReadingRoute route_for(const ExtractionAssessment& assessment, const std::optional<std::string>& confirmation_status) {
  // The set drops repeats and sorts: reasons b, a, b come out as a, b.
  std::set<std::string> reasons;
  for (const ExtractionFinding& finding : assessment.blocking_findings()) reasons.insert(finding.reason);
  ReadingRoute route{.route = std::string(ACQUISITION_OCR_TEXT_REFUSED), .reasons = {reasons.begin(), reasons.end()}};
  // Added after the sorted reasons, so the status stays last whatever its spelling.
  if (confirmation_status) route.reasons.push_back(*confirmation_status);
  return route;
}

std::string confirmation_detail(const RouteConfirmation& confirmation) {
  char agreement[32];
  // printf rounds the exact stored value, a tie to the even digit.
  std::snprintf(agreement, sizeof agreement, "%.4f", confirmation.letter_agreement);
  return "pages=" + std::to_string(confirmation.pages_compared.size()) +
         ";boxes=" + std::to_string(confirmation.boxes_compared) +
         ";conflicting_codes=" + std::to_string(confirmation.conflicting_codes) +
         ";conflicting_observations=" + std::to_string(confirmation.conflicting_observations) +
         ";letter_agreement=" + agreement + ";codes_confirmed=" + std::to_string(confirmation.codes_confirmed) + "/" +
         std::to_string(confirmation.codes_subject) + ";tokens_confirmed=" +
         std::to_string(confirmation.tokens_confirmed) + "/" + std::to_string(confirmation.tokens_subject) +
         ";signs_missing=" + std::to_string(confirmation.signs_missing) +
         ";signs_shared=" + std::to_string(confirmation.signs_shared);
}

std::vector<const Reader*> declaring(const std::vector<const Reader*>& readers, std::string_view acquisition) {
  std::vector<const Reader*> chosen;
  for (const Reader* reader : readers) {
    if (reader->acquisitions.contains(std::string(acquisition))) chosen.push_back(reader);
  }
  return chosen;
}

}  // namespace cw::run
