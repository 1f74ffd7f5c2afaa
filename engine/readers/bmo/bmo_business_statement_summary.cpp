// Page 1's "Summary of account": one account line under a caption line, its four
// figures read under the captions whose right edges they share.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/readers/bmo/internal/bmo_business_statement.h"
#include "engine/readers/grammar.h"

namespace cw::bmo_business_statement {
namespace {

inline constexpr std::string_view SUMMARY_NOT_FOUND = "summary_not_found";
inline constexpr std::string_view SUMMARY_ACCOUNT_NOT_FOUND = "summary_account_not_found";
inline constexpr std::string_view SEVERAL_ACCOUNTS_NOT_READ = "several_accounts_not_read";
inline constexpr std::string_view SUMMARY_PRODUCT_NOT_FOUND = "summary_product_not_found";
inline constexpr std::string_view SUMMARY_CAPTIONS_NOT_FOUND = "summary_captions_not_found";
inline constexpr std::string_view SUMMARY_FIGURE_UNREADABLE = "summary_figure_unreadable";

// The controls in the order of the caption edges, left to right.
constexpr std::array<std::string_view, 4> SUMMARY_CONTROLS = {OPENING_BALANCE, TOTAL_DEBITS, TOTAL_CREDITS,
                                                              CLOSING_BALANCE};

const Regex& ACCOUNT() {
  static const Regex pattern(R"(^# (\d{4,5}) (\d{4}-\d{3})\b)");
  return pattern;
}

const Regex& YEAR() {
  static const Regex pattern(R"(\d{4})");
  return pattern;
}

// Used when no figure can be tied to a caption at all: no summary, an empty word set and one
// finding on page 1.
SummaryReading refused(std::string_view reason) {
  return SummaryReading{.summary = std::nullopt, .words = {}, .findings = {ReadFinding{.reason = std::string(reason), .page = 1}}};
}

std::optional<std::size_t> first_starting(const std::vector<Line>& lines, const Texts& texts) {
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (starts(lines[index], texts)) return index;
  }
  return std::nullopt;
}

// Heights grow upward, so a positive difference means the line stands above the account line.
// Three PAREN_CAPTION words and a closing four-digit year give the four right edges that summary()
// pairs with SUMMARY_CONTROLS.
bool is_caption_line(const Line& line, const Line& account_line) {
  const double above = line.front().y0 - account_line.front().y0;
  if (!(above > 0.0 && above <= SUMMARY_CAPTION_REACH)) return false;
  const auto parens = std::count_if(line.begin(), line.end(), [](const Word& word) { return word.text == PAREN_CAPTION; });
  return parens == 3 && YEAR().fullmatch(line.back().text).has_value();
}

}  // namespace

// Works on the lines between the two headings. A missing account, product or caption line refuses
// the whole summary; a figure that cannot be read only adds a finding, and the other figures are
// still returned.
SummaryReading summary(const std::vector<Line>& lines) {
  const auto heading = first_starting(lines, SUMMARY_HEADING);
  const auto details = first_starting(lines, DETAILS_HEADING);
  if (!heading || !details || *details <= *heading) return refused(SUMMARY_NOT_FOUND);
  // Both heading lines stay outside the block. If they are adjacent the block is empty, and the
  // account search below refuses it.
  const std::vector<Line> block(lines.begin() + static_cast<std::ptrdiff_t>(*heading) + 1,
                                lines.begin() + static_cast<std::ptrdiff_t>(*details));

  std::optional<std::size_t> account_index;
  for (std::size_t index = 0; index < block.size(); ++index) {
    if (!search_line(block[index], ACCOUNT())) continue;
    // A second account line is refused even if it repeats the same number, because the figures are
    // taken from one line.
    if (account_index) return refused(SEVERAL_ACCOUNTS_NOT_READ);
    account_index = index;
  }
  if (!account_index) return refused(SUMMARY_ACCOUNT_NOT_FOUND);
  const Line& account_line = block[*account_index];
  // The loop above matched this same line, so the result is present. The value joins the two
  // groups with a space and drops the leading "#".
  const LineMatch found = *search_line(account_line, ACCOUNT());
  TextValue account = TextValue::make(
      {.value = found.match.str(1) + " " + found.match.str(2), .words = found.words, .rule = std::string(TEXT_RULE)});

  // The product stands on the account line or on one of the two lines above it.
  const Line* product_line = nullptr;
  for (std::size_t back = 0; back <= 2 && back <= *account_index && !product_line; ++back) {
    if (has_words(block[*account_index - back], PRODUCT_WORDS)) product_line = &block[*account_index - back];
  }
  if (!product_line) return refused(SUMMARY_PRODUCT_NOT_FOUND);
  std::vector<Word> product_words;
  for (const Word& word : *product_line) {
    // At most two words are kept as evidence, so later repeats of either word on the line are left
    // out.
    if (product_words.size() < 2 && (word.text == "Business" || word.text == "Account")) product_words.push_back(word);
  }
  TextValue product =
      TextValue::make({.value = std::string(PRODUCT), .words = product_words, .rule = std::string(TEXT_RULE)});

  std::vector<Word> figures;
  std::copy_if(account_line.begin(), account_line.end(), std::back_inserter(figures),
               [](const Word& word) { return is_money_shaped(word.text); });

  const Line* caption_line = nullptr;
  // Searched from the top of the block, so the highest line that passes is used.
  for (std::size_t index = 0; index < *account_index && !caption_line; ++index) {
    if (is_caption_line(block[index], account_line)) caption_line = &block[index];
  }
  if (!caption_line) return refused(SUMMARY_CAPTIONS_NOT_FOUND);
  std::vector<double> edges;
  for (const Word& word : *caption_line) {
    if (word.text == PAREN_CAPTION) edges.push_back(word.x1);
  }
  // The three equal captions are put in order from left to right, then the year's edge is added
  // after the sort so that it stays at index 3, the closing balance.
  std::sort(edges.begin(), edges.end());
  edges.push_back(caption_line->back().x1);

  SummaryReading reading;
  // Every money-shaped word of the account line is listed, including one that no caption claims;
  // read() passes this set to scan_page().
  for (const Word& figure : figures) reading.words.insert(figure.word_id);
  std::vector<Word> label_words = product_words;
  label_words.insert(label_words.end(), found.words.begin(), found.words.end());
  std::vector<SummaryFigure> entries;
  for (std::size_t index = 0; index < SUMMARY_CONTROLS.size(); ++index) {
    const std::string control_id(SUMMARY_CONTROLS[index]);
    std::vector<Word> candidates;
    // A figure within reach of two edges is read for both; the statement then cannot pass.
    std::copy_if(figures.begin(), figures.end(), std::back_inserter(candidates),
                 [&](const Word& word) { return std::abs(word.x1 - edges[index]) <= RIGHT_EDGE_SLACK; });
    std::optional<MoneyValue> value;
    // No candidate, or two within the slack of one edge, leaves the value empty, and the finding
    // names the control that lacks its figure.
    if (candidates.size() == 1) value = money_value(candidates.front());
    if (!value) {
      reading.findings.push_back(ReadFinding{.reason = std::string(SUMMARY_FIGURE_UNREADABLE), .page = 1, .detail = control_id});
      continue;
    }
    entries.push_back(SummaryFigure{.control_id = control_id, .value = *value, .label_words = label_words});
  }
  // Catches what the edges cannot: with five figures, all four controls may be read and the stray
  // one still gives "figures=5".
  if (figures.size() != 4) {
    reading.findings.push_back(ReadFinding{.reason = std::string(SUMMARY_FIGURE_UNREADABLE),
                                           .page = 1,
                                           .detail = "figures=" + std::to_string(figures.size())});
  }
  // Returned even with fewer than four figures; the findings tell which are absent.
  reading.summary = Summary{.account = std::move(account), .product = std::move(product), .figures = std::move(entries)};
  return reading;
}

}  // namespace cw::bmo_business_statement
