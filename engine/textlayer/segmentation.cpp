/*
 * Tests the joins between neighbouring words of a page and turns each suspect one into a blocking
 * finding. Boundary i is read as the join of tokens i and i + 1, the order in which group_words
 * emits both, so the two lists must come from the same grouping with nothing dropped or reordered.
 * Pages are walked in the order given and their findings go to one list.
 */
#include "engine/textlayer/segmentation.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/textlayer/fragments.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

std::string detail_number(double value) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // printf rounds the exact binary value to nearest, ties to even, and keeps the
  // sign of a negative value that rounds to zero.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", value);
  return buffer;
}

bool is_suspect_money_split(const WordBoundaryEvidence& boundary, std::string_view preceding_text,
                            std::string_view following_text) {
  if (boundary.split_reason != SplitReason::kGapExceeded) return false;
  // Written as a negated <= so that a NaN ratio also ends here as not suspect. With the limit at
  // 0.25, a ratio of 0.2 goes on to the text test and 0.3 does not.
  if (!(boundary.gap_advance_ratio() <= SEGMENTATION_SUBGLYPH_GAP_RATIO)) return false;
  // Joined with nothing in between: "1,23" and "4.56" are tested as "1,234.56".
  return gate::is_money_shaped(std::string(preceding_text) + std::string(following_text));
}

ExtractionFinding segmentation_finding(const WordBoundaryEvidence& boundary) {
  std::string detail = "gap=" + detail_number(boundary.horizontal_gap) +
                       ";advance=" + detail_number(boundary.preceding_advance) +
                       ";ratio=" + detail_number(boundary.gap_advance_ratio()) +
                       ";split_reason=" + std::string(to_name(boundary.split_reason));
  return ExtractionFinding{.category = std::string(CATEGORY_WORD_SEGMENTATION),
                           .reason = std::string(WORD_SEGMENTATION_UNCERTAIN),
                           .blocking = true,
                           .resource_ref = std::string(boundary.font_ref),
                           .page_number = boundary.page_number,
                           .detail = detail};
}

void assess_page_segmentation(const TokenPage& page, std::span<const WordBoundaryEvidence> boundaries,
                              std::vector<ExtractionFinding>& findings) {
  for (std::size_t index = 0; index < boundaries.size(); ++index) {
    // The last token has no follower. Adding to index, rather than taking one from size(), keeps
    // an empty page from wrapping round.
    if (index + 1 >= page.tokens.size()) break;
    if (is_suspect_money_split(boundaries[index], page.tokens[index].text, page.tokens[index + 1].text)) {
      findings.push_back(segmentation_finding(boundaries[index]));
    }
  }
}

std::vector<ExtractionFinding> assess_segmentation(const std::vector<TokenPage>& pages,
                                                   const std::map<int, std::vector<WordBoundaryEvidence>>& boundaries) {
  std::vector<ExtractionFinding> findings;
  for (const TokenPage& page : pages) {
    auto found = boundaries.find(page.number);
    if (found == boundaries.end()) continue;
    assess_page_segmentation(page, found->second, findings);
  }
  return findings;
}

}  // namespace cw
