/*
 * Finds pages where one money figure is printed as several neighbouring tokens and turns each such
 * page into a blocking finding. Tokens are first grouped into printed lines, then each line is
 * scanned from the left for runs whose joints look broken. A run counts when its joined text has
 * the shape of money. The joined text serves only that test and is then dropped.
 */
#include "engine/textlayer/fragments.h"

#include <algorithm>
#include <cmath>

#include "engine/core/regex.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {
namespace {

bool has_digit(std::string_view text) { return text.find_first_of(DIGIT_CHARS) != std::string_view::npos; }

std::size_t count_of(std::string_view text, char c) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), c)); }

}  // namespace

bool gate::is_money_shaped(std::string_view text) {
  // `$` accepts one final line feed, as the shape allows.
  static const Regex pattern{MONEY_SHAPE};
  return pattern.search(text).has_value();
}

std::string money_core(std::string_view text) {
  // Only the outermost characters are checked: (12.50) becomes 12.50, while a lone parenthesis
  // stays as it is.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

// A joint looks broken when the boxes overlap, when a separator sits at the cut, as in 1, and 234,
// or when a parenthesis opens on the left and closes on the right, as in (12 and 34). Two plain
// numbers side by side, 12 and 34, pass as separate.
bool suspicious_junction(std::string_view left, std::string_view right, double gap) {
  if (gap < 0) return true;
  if (!left.empty() && (left.back() == '.' || left.back() == ',')) return true;
  if (!right.empty() && (right.front() == '.' || right.front() == ',')) return true;
  return count_of(left, '(') > count_of(left, ')') && count_of(right, ')') > count_of(right, '(');
}

std::vector<std::vector<const PrimitiveToken*>> fragment_lines(const std::vector<PrimitiveToken>& tokens) {
  // The lines hold pointers into the caller's vector, which must outlive them and not be resized
  // meanwhile.
  std::vector<const PrimitiveToken*> ordered;
  for (const PrimitiveToken& token : tokens) ordered.push_back(&token);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const PrimitiveToken* a, const PrimitiveToken* b) { return a->box.baseline() < b->box.baseline(); });
  std::vector<std::vector<const PrimitiveToken*>> lines;
  for (const PrimitiveToken* token : ordered) {
    if (!lines.empty()) {
      // Each token is compared with the last one added, not the first, so a line can drift: with a
      // tolerance of 0.5, baselines 100, 100.4 and 100.8 form one line.
      const PrimitiveToken* reference = lines.back().back();
      double tolerance = FRAGMENT_BASELINE_EM * std::min(reference->font_size, token->font_size);
      if (std::fabs(reference->box.baseline() - token->box.baseline()) <= tolerance) {
        lines.back().push_back(token);
        continue;
      }
    }
    lines.push_back({token});
  }
  // Within a line the tokens still stand in baseline order; the gap arithmetic that follows needs
  // them left to right.
  for (auto& line : lines) {
    std::stable_sort(line.begin(), line.end(), [](const PrimitiveToken* a, const PrimitiveToken* b) { return a->box.x0 < b->box.x0; });
  }
  return lines;
}

int split_money_fragments(const std::vector<PrimitiveToken>& tokens) {
  int count = 0;
  for (const auto& line : fragment_lines(tokens)) {
    std::size_t start = 0;
    while (start < line.size()) {
      std::size_t run_end = start;
      std::size_t limit = std::min(start + FRAGMENT_RUN_MAX, line.size());
      // The run grows while its joints look broken, and run_end remembers the last length that
      // read as money. A longer run that fails the shape does not undo a shorter one that passed.
      for (std::size_t position = start + 1; position < limit; ++position) {
        const PrimitiveToken& left = *line[position - 1];
        const PrimitiveToken& right = *line[position];
        double gap = right.box.x0 - left.box.x1;
        if (gap > FRAGMENT_GAP_EM * std::min(left.font_size, right.font_size)) break;
        if (!suspicious_junction(left.text, right.text, gap)) break;
        int with_digits = 0;
        std::string joined;
        for (std::size_t piece = start; piece <= position; ++piece) {
          with_digits += has_digit(line[piece]->text) ? 1 : 0;
          joined += line[piece]->text;
        }
        // Two pieces must carry digits, so a whole figure with a detached sign or parenthesis is
        // not counted as split.
        if (with_digits >= 2 && gate::is_money_shaped(money_core(joined))) run_end = position;
      }
      if (run_end > start) {
        ++count;
        // Continues after the counted run, so no token belongs to two figures.
        start = run_end + 1;
      } else {
        ++start;
      }
    }
  }
  return count;
}

std::vector<ExtractionFinding> assess_fragments(std::span<const TokenPage> pages) {
  std::vector<ExtractionFinding> findings;
  for (const TokenPage& page : pages) {
    int count = split_money_fragments(page.tokens);
    if (count == 0) continue;
    findings.push_back(ExtractionFinding{.category = std::string(CATEGORY_TEXT_FRAGMENTS),
                                         .reason = std::string(TEXT_FRAGMENTS_SPLIT),
                                         .blocking = true,
                                         .resource_ref = std::nullopt,
                                         .page_number = page.number,
                                         .detail = "fragments=" + std::to_string(count)});
  }
  return findings;
}

}  // namespace cw
