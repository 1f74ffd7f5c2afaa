/*
 * Decides for each font resource whether its character mapping holds up, and turns the blocking
 * decisions into findings. The entry is assess_fonts: it sends each raw resource through
 * classify_font_mapping, hands the collected evidence to font_findings, then adds at most one
 * finding for the unattributable pages. The PDF itself is not read here; the decisions rest on the
 * fields of RawFontResource, and no state is kept between calls.
 */
#include "engine/textlayer/font_assessment.h"

#include <set>

namespace cw {
namespace {

// Takes the disagreeing count before the compared count, the reverse of the pair that compare_maps
// returns. Both are plain ints, so a swap would compile unnoticed.
FontMappingEvidence evidence_of(const RawFontResource& raw, std::optional<std::string_view> route,
                                std::string_view comparison, int disagreeing, int compared, std::string_view status) {
  return FontMappingEvidence{.resource_ref = raw.resource_ref,
                             .subtype = raw.subtype,
                             .encoding_class = raw.encoding_class,
                             .tounicode_present = raw.tounicode_present,
                             .tounicode_parseable = raw.tounicode_parseable,
                             .embedded_font_program = raw.embedded_font_program,
                             .independent_route = route ? std::optional<std::string>(*route) : std::nullopt,
                             .comparison = std::string(comparison),
                             .disagreeing_code_count = disagreeing,
                             .compared_code_count = compared,
                             .pages = raw.pages,
                             .used = raw.used,
                             .status = std::string(status)};
}

// For the outcomes reached without an independent map to compare against: no route is named and
// both counts stay zero.
FontMappingEvidence refused(const RawFontResource& raw, std::string_view status) {
  return evidence_of(raw, std::nullopt, COMPARISON_UNAVAILABLE, 0, 0, status);
}

}  // namespace

bool is_blocking(const FontMappingEvidence& evidence) { return evidence.used && is_blocking_mapping_status(evidence.status); }

// Codes found in only one of the maps count towards neither number. For example, 65=A, 66=B, 67=C
// against 65=A, 66=X gives {2, 1}: 67 is skipped and 66 disagrees.
std::pair<int, int> compare_maps(const CodeMap& mapping, const CodeMap& independent) {
  int compared = 0;
  int disagreeing = 0;
  for (const auto& [code, text] : mapping) {
    auto other = independent.find(code);
    if (other == independent.end()) continue;
    ++compared;
    if (other->second != text) ++disagreeing;
  }
  return {compared, disagreeing};
}

// The first matching rule decides, so the order matters: a malformed ToUnicode map is reported as
// such even when the subtype is unsupported too.
FontMappingEvidence classify_font_mapping(const RawFontResource& raw) {
  if (raw.tounicode_present && !raw.tounicode_parseable) return refused(raw, MAPPING_MALFORMED);
  if (!raw.subtype || !is_supported_font_subtype(*raw.subtype)) return refused(raw, MAPPING_ROUTE_UNSUPPORTED);
  // Returns before the routes are looked at, so a built-in encoding cannot rescue a font whose
  // differences did not resolve.
  if (raw.encoding_class == ENCODING_DIFFERENCES_UNRESOLVABLE) return refused(raw, MAPPING_SEMANTICS_INDETERMINATE);
  bool standard_available =
      raw.encoding_class == ENCODING_NAMED_STANDARD || raw.encoding_class == ENCODING_STANDARD_WITH_DIFFERENCES;
  const CodeMap* independent = nullptr;
  std::optional<std::string_view> route;
  // The font program's own encoding takes precedence over a standard table when both exist; only
  // one of them is compared.
  if (raw.builtin_encoding) {
    independent = &*raw.builtin_encoding;
    route = ROUTE_EMBEDDED_TYPE1_BUILTIN;
  } else if (standard_available && raw.standard_encoding) {
    independent = &*raw.standard_encoding;
    route = ROUTE_NAMED_STANDARD_ENCODING;
  }
  if (raw.tounicode_present && raw.tounicode_map && independent != nullptr) {
    auto [compared, disagreeing] = compare_maps(*raw.tounicode_map, *independent);
    // A single disagreeing code is enough for a conflict, however many others match.
    if (disagreeing > 0) {
      return evidence_of(raw, route, COMPARISON_DISAGREES, disagreeing, compared, MAPPING_EVIDENCE_CONFLICT);
    }
    return evidence_of(raw, route, COMPARISON_AGREES, 0, compared, MAPPING_STANDARD_DETERMINISTIC);
  }
  // With no ToUnicode map there is nothing to contradict a standard encoding, so its class alone
  // settles the mapping. A built-in encoding alone does not: that font falls through to
  // MAPPING_ABSENT.
  if (standard_available && !raw.tounicode_present) {
    return evidence_of(raw, route, COMPARISON_UNAVAILABLE, 0, 0, MAPPING_STANDARD_DETERMINISTIC);
  }
  // A ToUnicode map with no second map beside it cannot be checked, so it is not accepted on its
  // own word.
  if (raw.tounicode_present) return refused(raw, MAPPING_SEMANTICS_INDETERMINATE);
  return refused(raw, MAPPING_ABSENT);
}

std::vector<ExtractionFinding> font_findings(const std::vector<FontMappingEvidence>& evidence) {
  std::vector<ExtractionFinding> findings;
  for (const FontMappingEvidence& entry : evidence) {
    if (!is_blocking(entry)) continue;
    std::string detail = "subtype=" + entry.subtype.value_or("None") + ";encoding=" + entry.encoding_class;
    // The counts mean something only after a comparison that failed, so the detail carries them
    // only then, ending for instance in "disagreeing_codes=1;compared_codes=2".
    if (entry.comparison == COMPARISON_DISAGREES) {
      detail += ";route=" + entry.independent_route.value_or("None") +
                ";disagreeing_codes=" + std::to_string(entry.disagreeing_code_count) +
                ";compared_codes=" + std::to_string(entry.compared_code_count);
    }
    findings.push_back(ExtractionFinding{
        .category = std::string(CATEGORY_FONT_MAPPING),
        .reason = entry.status,
        .blocking = true,
        .resource_ref = entry.resource_ref,
        .page_number = entry.pages.empty() ? std::nullopt : std::optional<int>(entry.pages.front()),
        .detail = detail});
  }
  return findings;
}

std::pair<std::vector<FontMappingEvidence>, std::vector<ExtractionFinding>> assess_fonts(
    const std::vector<RawFontResource>& raw, const std::vector<int>& unattributable_pages) {
  std::vector<FontMappingEvidence> evidence;
  for (const RawFontResource& resource : raw) evidence.push_back(classify_font_mapping(resource));
  std::vector<ExtractionFinding> findings = font_findings(evidence);
  // The set sorts the page numbers and drops duplicates: 7, 3, 3 becomes one finding with detail
  // "pages=[3, 7]" and page number 3.
  std::set<int> pages(unattributable_pages.begin(), unattributable_pages.end());
  if (!pages.empty()) {
    std::string list;
    for (int page : pages) list += (list.empty() ? "" : ", ") + std::to_string(page);
    findings.push_back(ExtractionFinding{.category = std::string(CATEGORY_FONT_MAPPING),
                                         .reason = std::string(FONT_RESOURCE_UNATTRIBUTABLE),
                                         .blocking = true,
                                         .resource_ref = std::nullopt,
                                         .page_number = *pages.begin(),
                                         .detail = "pages=[" + list + "]"});
  }
  return {std::move(evidence), std::move(findings)};
}

}  // namespace cw
