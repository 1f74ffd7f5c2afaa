#include "engine/intake/families.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/regex.h"
#include "engine/documents/cra.h"
#include "engine/documents/paystubs.h"
#include "engine/documents/pd7a.h"
#include "engine/documents/subcontract.h"

namespace cw {
namespace {

constexpr std::array<std::string_view, 5> kFamilyNames = {"pd7a", "paystub", "subcontract", "cra", "invoice"};

// The readers' own markers, so routing sends a reader only files it will take.
std::array<std::pair<DocumentFamily, const Regex*>, 4> markers() {
  return {{
      {DocumentFamily::pd7a, &documents::pd7a::marker()},
      {DocumentFamily::paystub, &documents::paystubs::marker()},
      {DocumentFamily::subcontract, &documents::subcontract::marker()},
      {DocumentFamily::cra, &documents::cra::header()},
  }};
}

const Regex& invoice_title() {
  static const Regex pattern(
      "(?i)\\b(?:tax\\s+)?(?:invoice|receipt|facture|re[çc]u)\\b|\\byour\\s+bill\\b|\\bbill\\s+date\\b|"
      "\\bbilling\\s+(?:date|statement)\\b");
  return pattern;
}

const Regex& total_label() {
  static const Regex pattern("(?i)\\btotal\\b");
  return pattern;
}

bool found_in(const Regex& pattern, const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    try {
      return pattern.search(line).has_value();
    } catch (const std::exception&) {
      return false;  // a line that is not text holds no marker
    }
  });
}

}  // namespace

std::string_view document_family_name(DocumentFamily family) { return kFamilyNames[static_cast<std::size_t>(family)]; }

FamilyMatch match_family(const std::vector<std::string>& lines, const std::vector<std::string>& title_lines) {
  std::vector<DocumentFamily> found;
  for (const auto& [family, marker] : markers()) {
    if (found_in(*marker, lines)) found.push_back(family);
  }
  if (found.size() >= 2) return FamilyMatch{.kind = std::nullopt, .reason = FAMILY_AMBIGUOUS};
  if (found.size() == 1) return FamilyMatch{.kind = found.front(), .reason = std::nullopt};
  if (found_in(invoice_title(), title_lines) && found_in(total_label(), lines)) {
    return FamilyMatch{.kind = DocumentFamily::invoice, .reason = std::nullopt};
  }
  return FamilyMatch{};
}

}  // namespace cw
