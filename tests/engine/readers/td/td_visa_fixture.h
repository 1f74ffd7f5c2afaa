#pragma once
// The generated TD Visa statement as words, and small edits of its words for the
// reading tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/checks/check_statement.h"
#include "engine/model/words.h"
#include "engine/readers/td/td_visa.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::testing {

inline WordDocument td_visa_words(const fixture::Document& document = fixture::td_visa_statement(
                                      fixture::default_td_visa_ledger())) {
  return fixture::to_word_document(document);
}

// The first word of the page (1-based number) with exactly this text.
inline Word& word_named(WordDocument& document, int page, std::string_view text) {
  for (Word& word : document.pages.at(static_cast<std::size_t>(page - 1)).words) {
    if (word.text == text) return word;
  }
  throw std::out_of_range("no word " + std::string(text));
}

// The position of the first item printed with this text on the page (0-based index).
inline std::size_t item_index(const fixture::Document& document, std::size_t page, std::string_view text) {
  const auto& words = document.pages.at(page).words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (words[index].text == text) return index;
  }
  throw std::out_of_range("no item " + std::string(text));
}

inline std::vector<std::string> reasons(const ParsedStatement& parsed) {
  std::vector<std::string> found;
  for (const ReadFinding& finding : parsed.read_findings) found.push_back(finding.reason);
  return found;
}

// Each finding as "reason page detail", for readable comparisons.
inline std::vector<std::string> finding_lines(const ParsedStatement& parsed) {
  std::vector<std::string> lines;
  for (const ReadFinding& finding : parsed.read_findings) {
    lines.push_back(finding.reason + " " + (finding.page ? std::to_string(*finding.page) : "-") + " " +
                    finding.detail.value_or("-"));
  }
  return lines;
}

inline StatementResult checked(const ParsedStatement& parsed, const WordDocument& words,
                               const Reader& reader = td_visa::READER) {
  return check_statement(parsed, reader, words, RunContext(), "statement_1", "CAD");
}

inline std::vector<std::string> rules_of(const ParsedStatement& parsed, std::string_view text) {
  std::vector<std::string> rules;
  for (const auto& [word, rule] : parsed.excluded) {
    if (word.text == text) rules.push_back(rule);
  }
  return rules;
}

}  // namespace cw::testing
