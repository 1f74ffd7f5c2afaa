/*
 * Searches each token's text for a money figure, then looks through that token's characters for
 * hidden marks set earlier, and sums both up per page. Pages without such a word add nothing.
 */
#include "engine/textlayer/visibility.h"

#include <set>
#include <string>

#include "engine/core/regex.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {
namespace {

// Built on the first call and shared by later ones, so the pattern is not compiled for each token.
const Regex& money_shape() {
  static const Regex pattern{gate::MONEY_FIGURE_WITHIN};
  return pattern;
}

}  // namespace

std::vector<ExtractionFinding> assess_visibility(std::span<const TokenPage> pages) {
  std::vector<ExtractionFinding> findings;
  for (const TokenPage& page : pages) {
    int words = 0;
    std::set<HiddenBy> reasons;
    for (const PrimitiveToken& token : page.tokens) {
      if (!money_shape().search(token.text)) continue;
      bool hidden = false;
      for (const CharEvidence& character : token.chars) {
        // One hidden character is enough to count the word, even if it lies outside the figure
        // itself. The loop runs on after a hit to gather further reasons; the set keeps each once,
        // in a fixed order.
        if (!character.hidden) continue;
        hidden = true;
        reasons.insert(*character.hidden);
      }
      words += hidden ? 1 : 0;
    }
    if (words == 0) continue;
    std::string joined;
    for (const HiddenBy reason : reasons) joined += (joined.empty() ? "" : ",") + std::string(to_name(reason));
    findings.push_back(ExtractionFinding{.category = std::string(CATEGORY_TEXT_VISIBILITY),
                                         .reason = std::string(MONEY_FIGURE_INVISIBLE),
                                         .blocking = true,
                                         .resource_ref = std::nullopt,
                                         .page_number = page.number,
                                         .detail = "words=" + std::to_string(words) + ";hidden_by=" + joined});
  }
  return findings;
}

}  // namespace cw
