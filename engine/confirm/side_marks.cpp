/*
 * Compares the marks (a minus, a bracket, CR or DR) that printed tokens and a reading put on the
 * same money figures. Both texts are counted by comma-free value, then the counts are set against
 * each other to find marks the tokens lack and the tokens concerned.
 */
#include <algorithm>

#include "engine/confirm/internal/comparison.h"
#include "engine/core/regex.h"

namespace cw::confirm_internal {
namespace {

const Regex& marked_figure_pattern() {
  static const Regex pattern(
      R"((?P<lead>(?<![\w.,])-\s?|\(\s?)?\$?\s?(?<![A-Za-z\d.,])(?P<figure>\d{1,3}(?:,\d{3})+\.\d{2}|\d+\.\d{2})(?!\d)(?P<trail>\s?(?:(?i:CR|DR)(?!\w)|-(?!\w)|\)))?)");
  return pattern;
}

int count_of(const std::map<std::string, int>& counter, const std::string& key) {
  const auto found = counter.find(key);
  return found == counter.end() ? 0 : found->second;
}

}  // namespace

std::pair<std::map<std::string, int>, std::map<std::string, int>> marked_figures(std::string_view text) {
  std::map<std::string, int> every;
  std::map<std::string, int> marked;
  for (const Match& match : marked_figure_pattern().find_all(text)) {
    std::string key;
    for (char c : match.str("figure")) {
      if (c != ',') key += c;
    }
    ++every[key];
    // Counted once even with a mark on both sides, so marked never exceeds every.
    if (match.matched("lead") || match.matched("trail")) ++marked[key];
  }
  return {every, marked};
}

std::set<std::string> unmarked(std::string_view text) {
  const auto [every, marked] = marked_figures(text);
  std::set<std::string> keys;
  for (const auto& [key, count] : every) {
    if (count > count_of(marked, key)) keys.insert(key);
  }
  return keys;
}

Signs signs(const std::vector<PrimitiveToken>& members, std::string_view reading) {
  std::vector<PrimitiveToken> ordered = members;
  // Joined left to right, a mark held in a token of its own stands beside its figure and counts
  // for it.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const PrimitiveToken& a, const PrimitiveToken& b) { return a.box.x0 < b.box.x0; });
  std::string joined;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += ordered[i].text;
  }
  const auto [text_every, text_marked] = marked_figures(joined);
  const auto [read_every, read_marked] = marked_figures(reading);
  Signs result{.missing = 0, .shared = 0, .unsigned_tokens = {}};
  std::set<std::string> short_keys;
  for (const auto& [value, count] : read_marked) {
    const int text_count = count_of(text_every, value);
    if (text_count == 0) continue;
    const int both = std::min(count, count_of(text_marked, value));
    result.shared += both;
    const int unmarked_count = text_count - count_of(text_marked, value);
    // Tokens "5.00 5.00-" against a reading "5.00- 5.00-" share one mark and miss one.
    result.missing += std::min(count - both, unmarked_count);
    // Short when the tokens hold more unmarked copies than the reading does: 1 against 0 in that
    // example.
    if (unmarked_count > count_of(read_every, value) - count) short_keys.insert(value);
  }
  for (const PrimitiveToken& member : ordered) {
    // Each token is judged alone here, so a figure whose mark sits in a neighbouring token still
    // counts as unmarked.
    const std::set<std::string> own = unmarked(member.text);
    if (std::any_of(own.begin(), own.end(), [&](const std::string& key) { return short_keys.contains(key); })) {
      result.unsigned_tokens.emplace(member.token_id);
    }
  }
  return result;
}

}  // namespace cw::confirm_internal
