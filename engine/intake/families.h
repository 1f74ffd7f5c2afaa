#pragma once
// The document family page 1 of a file names: a reader's own marker, or the invoice family
// (a title word in the title band and a printed total anywhere on the page).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

enum class DocumentFamily : std::uint8_t { pd7a, paystub, subcontract, cra, invoice };
std::string_view document_family_name(DocumentFamily family);

// The share of page 1's height, from its top edge, that is its title band.
inline constexpr double TITLE_BAND = 0.45;
inline constexpr std::string_view FAMILY_AMBIGUOUS = "document_family_ambiguous";

struct FamilyMatch {
  std::optional<DocumentFamily> kind;
  std::optional<std::string_view> reason;  // FAMILY_AMBIGUOUS when two or more markers are found
  bool operator==(const FamilyMatch&) const = default;
};

// `lines`: every line of page 1, top to bottom; `title_lines`: the lines of its title band.
// One specific marker names its family; two or more name none, ambiguously; with none, a
// title word in a title line and a total on any line name the invoice family.
FamilyMatch match_family(const std::vector<std::string>& lines, const std::vector<std::string>& title_lines);

}  // namespace cw
