/*
 * Reads a section's account heading, builds the whole statement for a loan section, and settles
 * the figures that stand on a statement's lines outside its section. account_value and attached
 * are shared with the deposit reader, so both kinds carry the same heading fields and treat
 * outside figures alike. read_loan joins the two and then excludes the section's own figures,
 * making no row or control. An outside figure that no exclusion rule covers becomes a finding, so
 * it is not lost silently.
 */
#include "engine/readers/atb/internal/atb_consolidated.h"

#include <algorithm>
#include <set>

#include "engine/readers/kit/identity.h"

namespace cw::atb_consolidated {
namespace {

// Compares by word_id, so a copy of a held word still counts, while another word with the same
// text does not.
bool holds(const std::vector<Word>& words, const Word& word) {
  return std::any_of(words.begin(), words.end(), [&](const Word& held) { return held.word_id == word.word_id; });
}

// The text with spaces and hyphens at either end removed.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" -");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" -");
  return text.substr(first, last - first + 1);
}

}  // namespace

// The set drops repeats and sorts: pages met as 3, 2, 3 come back as 2, 3.
std::vector<int> distinct_pages(const DocLines& lines) {
  std::set<int> pages;
  for (const auto& [page, line] : lines) pages.insert(page);
  return {pages.begin(), pages.end()};
}

// The first line ACCOUNT() matches decides all three values, and later lines are not looked at. A
// missing product or currency does not hold back the account.
std::tuple<std::optional<TextValue>, std::optional<TextValue>, std::optional<TextValue>> account_value(
    const DocLines& section_lines) {
  for (std::size_t position = 0; position < section_lines.size(); ++position) {
    const Line& line = section_lines[position].second;
    const std::optional<LineMatch> found = search_line(line, ACCOUNT());
    if (!found) continue;
    const Match& match = found->match;
    // Transit first, whatever order the page prints them in.
    TextValue account =
        reader_kit::text_value(match.str(3) + " " + match.str(1), found->words, TEXT_RULE);

    std::vector<Word> product_words;
    for (const Word& word : line) {
      // The product is sought only among words that end left of the match; text to its right stays
      // out.
      if (!holds(found->words, word) && word.x1 <= found->words.front().x0) product_words.push_back(word);
    }
    if (product_words.empty() && position >= 2) product_words = section_lines[position - 1].second;
    std::optional<TextValue> product;
    const std::string product_text = trimmed(line_text(product_words, " "));
    if (!product_text.empty()) product = reader_kit::text_value(product_text, product_words, TEXT_RULE);

    std::optional<TextValue> currency;
    if (match.matched(2)) {
      const std::string code = match.str(2);
      // The code needs a word of its own as evidence. If it is printed inside a longer word, the
      // currency stays empty.
      for (const Word& word : found->words) {
        if (word.text == code) {
          currency = reader_kit::text_value(code, {word}, CURRENCY_RULE);
          break;
        }
      }
    }
    return {std::move(account), std::move(product), std::move(currency)};
  }
  return {std::nullopt, std::nullopt, std::nullopt};
}

std::pair<std::vector<Exclusion>, std::vector<ReadFinding>> attached(const Section& section, const DocLines& own,
                                                                    const Tags& tags) {
  std::set<SharedText> section_words;
  for (const auto& [page, line] : section.lines) {
    for (const Word& word : line) section_words.insert(word.word_id);
  }
  std::vector<Exclusion> excluded;
  std::vector<ReadFinding> findings;
  for (const auto& [page, line] : own) {
    // One shared word is enough to leave a line out, because the section's reader accounts for its
    // figures itself.
    if (std::any_of(line.begin(), line.end(), [&](const Word& word) { return section_words.contains(word.word_id); }))
      continue;
    const std::vector<Word> figures = figure_words(line);
    if (figures.empty()) continue;
    // Tags are keyed by the first word of a line. That word exists here, since figures is not
    // empty.
    const auto tag = tags.find(line.front().word_id.str());
    const std::string_view reason = tag == tags.end() ? std::string_view() : std::string_view(tag->second);
    std::string_view rule;
    if (reason == TAG_OVERVIEW) {
      rule = EXCLUDE_OVERVIEW;
    } else if (reason == TAG_CHEQUE && CHEQUE_CAPTION().search(text(line))) {
      rule = EXCLUDE_CHEQUE_CAPTION;
    } else {
      // Ahead of the first heading the layout prints no figure: one there is reported.
      findings.push_back(ReadFinding{.reason = std::string(UNREADABLE_LINE), .page = page});
      continue;
    }
    for (const Word& figure : figures) excluded.emplace_back(figure, std::string(rule));
  }
  return {std::move(excluded), std::move(findings)};
}

ParsedStatement read_loan(const Section& section, const DocLines& own, const std::optional<TextValue>& institution,
                          const Tags& tags) {
  auto [account, product, currency] = account_value(section.lines);
  auto [excluded, attached_findings] = attached(section, own, tags);
  for (const auto& [page, line] : section.lines) {
    // A detached minus is excluded as a word of its own, next to its figure.
    for (const Word& figure : figure_words(line)) excluded.emplace_back(figure, std::string(EXCLUDE_LOAN));
  }
  std::vector<ReadFinding> findings = {
      ReadFinding{.reason = std::string(ACCOUNT_KIND_NOT_READ), .page = std::nullopt, .detail = "kind=loan"}};
  findings.insert(findings.end(), attached_findings.begin(), attached_findings.end());
  return ParsedStatement{.identity = ReadIdentity{.institution = institution,
                                                  .product = std::move(product),
                                                  .account_label = std::move(account),
                                                  .period_start = std::nullopt,
                                                  .period_end = std::nullopt,
                                                  .currency = std::move(currency)},
                         .pages = distinct_pages(own),
                         .transaction_pages = {},
                         .rows = {},
                         .controls = {},
                         .read_findings = std::move(findings),
                         .excluded = std::move(excluded)};
}

}  // namespace cw::atb_consolidated
