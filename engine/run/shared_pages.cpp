/*
 * Decides which pages the statements of one input may not share. unsafely_shared first counts page
 * claims and looks for words set aside as another statement's, and stops if it finds neither
 * cause. Otherwise it gathers each statement's figures and the wider set of words it accounts for,
 * then flags pages by two tests: a figure held by more than one statement, and a set-aside word
 * that no other claimant accounts for. Words are matched by word_id, not by text.
 */
#include "engine/run/shared_pages.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/readers/grammar.h"

namespace cw::run {
namespace {

using WordIds = std::unordered_set<SharedText>;

const ValueWords& control_words(const ReadControl& control) {
  return std::visit([](const auto& value) -> const ValueWords& { return value.words(); }, control.value);
}

// The distinct words the statement reads as figures, with their pages.
std::unordered_map<SharedText, int> figures_of(const ParsedStatement& statement) {
  std::unordered_map<SharedText, int> figures;
  const auto add = [&](const ValueWords& words) {
    // emplace keeps one entry per word id, so a word used both as an amount and in a control
    // counts once for this statement.
    for (const Word& word : words) figures.emplace(word.word_id, word.page);
  };
  for (const ReadRow& row : statement.rows) {
    add(row.amount().words());
    if (row.balance()) add(row.balance()->words());
    for (const Word& word : row.printed_words()) {
      // Money-shaped text counts as a figure even where the row did not take it as its amount or
      // balance.
      if (is_money_shaped(word.text)) figures.emplace(word.word_id, word.page);
    }
  }
  for (const ReadControl& control : statement.controls) add(control_words(control));
  return figures;
}

WordIds accounted_by(const ParsedStatement& statement, const std::unordered_map<SharedText, int>& figures) {
  WordIds ids;
  for (const auto& [word_id, page] : figures) ids.insert(word_id);
  for (const ReadRow& row : statement.rows) {
    for (const Word& word : row.printed_words()) ids.insert(word.word_id);
  }
  for (const ReadControl& control : statement.controls) {
    for (const Word& word : control_words(control)) ids.insert(word.word_id);
    for (const Word& word : control.label_words) ids.insert(word.word_id);
  }
  for (const auto& [word, rule] : statement.excluded) {
    // Setting a word aside as another statement's does not account for it; otherwise two
    // statements could each point to the other and both pass.
    if (rule != EXCLUDE_OTHER_STATEMENT) ids.insert(word.word_id);
  }
  return ids;
}

bool claims(const ParsedStatement& statement, int page) {
  for (int claimed : statement.pages) {
    if (claimed == page) return true;
  }
  return false;
}

}  // namespace

std::map<int, int> page_claims(const std::vector<ParsedStatement>& parsed) {
  std::map<int, int> counts;
  for (const ParsedStatement& statement : parsed) {
    for (int page : statement.pages) ++counts[page];
  }
  return counts;
}

std::set<int> unsafely_shared(const std::vector<ParsedStatement>& parsed) {
  std::set<int> shared;
  for (const auto& [page, count] : page_claims(parsed)) {
    if (count > 1) shared.insert(page);
  }
  bool excludes_other = false;
  for (const ParsedStatement& statement : parsed) {
    for (const auto& [word, rule] : statement.excluded) excludes_other |= rule == EXCLUDE_OTHER_STATEMENT;
  }
  if (shared.empty() && !excludes_other) return {};

  std::set<int> result;
  std::unordered_map<SharedText, std::pair<int, int>> figure_holders;  // word id -> (statements, page)
  std::vector<WordIds> accounted;
  accounted.reserve(parsed.size());
  for (const ParsedStatement& statement : parsed) {
    const auto figures = figures_of(statement);
    for (const auto& [word_id, page] : figures) {
      auto& holder = figure_holders[word_id];
      ++holder.first;
      holder.second = page;
    }
    accounted.push_back(accounted_by(statement, figures));
  }
  for (const auto& [word_id, holder] : figure_holders) {
    if (holder.first > 1) result.insert(holder.second);
  }
  for (std::size_t position = 0; position < parsed.size(); ++position) {
    for (const auto& [word, rule] : parsed[position].excluded) {
      if (rule != EXCLUDE_OTHER_STATEMENT) continue;
      bool held = false;
      for (std::size_t other = 0; other < parsed.size() && !held; ++other) {
        if (other != position && claims(parsed[other], word.page)) held = accounted[other].contains(word.word_id);
      }
      // Being held is not enough: with page 3 claimed by A and B, A's set-aside word passes if B
      // accounts for it, but if only B claims page 3 the page is flagged all the same.
      if (!shared.contains(word.page) || !held) result.insert(word.page);
    }
  }
  return result;
}

}  // namespace cw::run
