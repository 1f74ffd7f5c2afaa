/*
 * Finds printed figures that are not transaction amounts and pairs each with the name of the rule
 * that sets it aside. The tests work on word order, shape and position within a line, and a figure
 * that fails them is left out of the result. The walk over the summary of balances also yields
 * account names, which sectioning later compares with the headings it found. Nothing is kept
 * between calls.
 */
#include "engine/readers/servus/internal/servus_member.h"

#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/ocr_words.h"
#include "engine/readers/shared/figure_words.h"

namespace cw::servus_member {
namespace {

// Steps by code point and not by byte, so accented letters count too. Empty text gives false.
bool has_letter(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    if (is_alpha(code_point)) return true;
    pos += length;
  }
  return false;
}

std::string without_whitespace(std::string_view text) {
  std::string joined;
  for (const std::string& part : split_whitespace(text)) joined += part;
  return joined;
}

}  // namespace

// Keeps the order of first appearance and reports a word once by its id, even if it stands in
// several of the lines given.
std::vector<Word> figure_words(const std::vector<Line>& lines) {
  std::vector<Word> found;
  std::set<SharedText> seen;
  for (const Line& line : lines) {
    for (const Word* word : readers_shared::figure_words_in_line(line)) {
      if (seen.insert(word->word_id).second) found.push_back(*word);
    }
  }
  return found;
}

std::vector<Exclusion> details_exclusions(const Section& section) {
  std::vector<Exclusion> excluded;
  for (const Line& line : section.details) {
    // Written as index + 1 < size() because size() - 1 would wrap round on an empty line.
    for (std::size_t index = 0; index + 1 < line.size(); ++index) {
      const std::string caption = norm(line[index].text);
      if (!caption.ends_with("($)") && caption != ACCRUED_INTEREST) continue;
      // Only the very next word is named: a split or distant figure stays unaccounted.
      const Word& next = line[index + 1];
      if (is_money_shaped(next.text)) excluded.emplace_back(next, std::string(EXCLUDE_DETAILS));
    }
  }
  return excluded;
}

std::vector<Exclusion> cheque_captions(const Line& line) {
  std::vector<Exclusion> excluded;
  // The three words must be neighbours: "2024-03-05", "Chq#:101", "$125.00" sets aside the last
  // one. The loop goes on, so several captions side by side on one line are all found.
  for (std::size_t index = 0; index + 2 < line.size(); ++index) {
    if (ISO_DATE().match(line[index].text) && CHEQUE_LABEL().match(line[index + 1].text) &&
        CAPTION_FIGURE().match(line[index + 2].text)) {
      excluded.emplace_back(line[index + 2], std::string(EXCLUDE_CHEQUE_CAPTION));
    }
  }
  return excluded;
}

bool is_notice(const Line& line) {
  // The sentence's full stop follows its figure, where the shape repairs take it off.
  const std::vector<std::string> parts = split_whitespace(reader_kit::line_text_with_closing_stop(line));
  std::string joined;
  for (const std::string& part : parts) joined += part;
  // The joined text makes the prefix test independent of word splits, while the separate parts are
  // kept to count figures. A sentence with no figure or with two is not a notice; this matters
  // because the caller excludes the whole line.
  if (!joined.starts_with(NOTICE_PREFIX) || !joined.ends_with(".")) return false;
  return std::count_if(parts.begin(), parts.end(), [](const std::string& part) { return is_money_shaped(part); }) == 1;
}

bool summary_caption(const Line& line) {
  const std::string joined = compact_text(line);
  return joined.starts_with("Deposit&") && joined.find("Accounts") != std::string::npos &&
         joined.find("Balance($)") != std::string::npos;
}

// Walks down from the caption and stops at the first line that does not fit. The caption must not
// be empty, which summary_caption guarantees.
std::vector<SummaryLine> summary_lines(const Line& caption, const std::vector<Line>& below) {
  std::vector<double> edges;
  for (const Word& word : caption) {
    if (without_whitespace(word.text).ends_with("Balance($)")) edges.push_back(word.x1);
  }
  std::vector<SummaryLine> listed;
  double previous_y = caption.front().y0;
  for (const Line& line : below) {
    const double y0 = line.front().y0;
    // Heights fall down the page. After a line at 500, one at 475 continues the list and one at
    // 465 ends it, being 35 below.
    if (y0 < FOOTER_Y || previous_y - y0 > TABLE_GAP) break;
    std::vector<std::size_t> figures;
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (!is_money_shaped(line[k].text)) continue;
      // A figure belongs to a balance column by its right edge: for an edge at 300, 291 and 310
      // fit but 311 does not.
      const bool aligned = std::any_of(edges.begin(), edges.end(),
                                       [&](double edge) { return std::abs(line[k].x1 - edge) <= COLUMN_SLACK; });
      if (aligned) figures.push_back(k);
    }
    // A figure opening the line has no label, and one unlabelled figure ends the whole list.
    const auto labelled = [&](std::size_t k) { return k > 0 && has_letter(line[k - 1].text); };
    if (figures.empty() || !std::all_of(figures.begin(), figures.end(), labelled)) break;
    SummaryLine entry;
    // The name is built from the words before the first aligned figure.
    for (std::size_t k = 0; k < figures.front(); ++k) entry.account += without_whitespace(line[k].text);
    for (std::size_t k : figures) entry.figures.push_back(line[k]);
    listed.push_back(std::move(entry));
    // Moving the reference height makes the gap count between neighbouring lines, so a long list
    // is not cut off by its distance from the caption.
    previous_y = y0;
  }
  return listed;
}

std::vector<Exclusion> summary_exclusions(const Line& caption, const std::vector<Line>& below) {
  std::vector<Exclusion> excluded;
  for (const SummaryLine& entry : summary_lines(caption, below)) {
    for (const Word& word : entry.figures) excluded.emplace_back(word, std::string(EXCLUDE_SUMMARY));
  }
  return excluded;
}

}  // namespace cw::servus_member
