/*
 * Gathers one statement's parts in vectors that grow page by page, then gives them up in a single
 * move. Continuing a row replaces the last one with a rebuilt copy. Closing from the final row
 * works on the rows and transaction pages gathered so far, so it belongs after them and before the
 * freeze.
 */
#include "engine/readers/kit/reading.h"

#include <algorithm>

#include "engine/readers/kit/exclusions.h"
#include "engine/readers/kit/final_row.h"

namespace cw::reader_kit {

void Reading::record_finding(std::string_view reason, std::optional<int> page, std::optional<std::string> detail) {
  findings.push_back(ReadFinding{.reason = std::string(reason), .page = page, .detail = std::move(detail)});
}

void Reading::exclude(const std::vector<Word>& words, std::string_view rule) {
  for (const Word& word : words) excluded.emplace_back(word, std::string(rule));
}

void Reading::exclude_money_words(const std::vector<Word>& line, std::string_view rule,
                                  const std::set<SharedText>& used_ids) {
  // The qualifier is needed: inside the class the bare name finds this method and hides the free
  // function.
  reader_kit::exclude_money_words(line, rule, used_ids, excluded);
}

void Reading::continue_last_row(const std::vector<Word>& words, std::string_view text, std::string_view text_rule,
                                std::string_view joiner) {
  // `last` refers into `rows`, so nothing may be added to `rows` until the rebuilt row has
  // replaced it.
  const ReadRow& last = rows.back();
  std::vector<Word> description_words = last.description().words().copies();
  description_words.insert(description_words.end(), words.begin(), words.end());
  std::vector<Word> all_words = last.printed_words();
  all_words.insert(all_words.end(), words.begin(), words.end());
  std::string description = last.description().value();
  description.append(joiner);
  description.append(text);
  // Only the description and the printed words grow: "RENT" continued by "UNIT 4" with the default
  // joiner reads "RENT | UNIT 4". The description then carries `text_rule` in place of its earlier
  // rule.
  rows.back() = ReadRow::make({.page = last.page(),
                               .date = last.date(),
                               .description = TextValue::make({.value = std::move(description),
                                                               .words = std::move(description_words),
                                                               .rule = std::string(text_rule)}),
                               .debit = last.debit(),
                               .credit = last.credit(),
                               .balance = last.balance(),
                               .words = std::move(all_words)});
}

// The first argument is true once a transaction page is recorded, even if no row was read from it.
void Reading::close_from_final_row(EmptyTables empty) {
  reader_kit::close_from_final_row(!transaction_pages.empty(), rows, controls, findings, empty);
}

bool Reading::has_control(std::string_view control_id) const {
  return std::any_of(controls.begin(), controls.end(),
                     [&](const ReadControl& control) { return control.control_id == control_id; });
}

// Callable only on an rvalue, as the vectors are moved out and the record is spent afterwards.
ParsedStatement Reading::freeze(ReadIdentity identity, std::vector<int> pages) && {
  // The rows grew by doubling while the pages were read; a statement kept to its checks
  // and its result holds only the rows it has, not up to as many again.
  rows.shrink_to_fit();
  // Shrinking may reallocate, so references into either vector must not be kept past this point.
  excluded.shrink_to_fit();
  return ParsedStatement{.identity = std::move(identity),
                         .pages = std::move(pages),
                         .transaction_pages = std::move(transaction_pages),
                         .rows = std::move(rows),
                         .controls = std::move(controls),
                         .read_findings = std::move(findings),
                         .excluded = std::move(excluded)};
}

}  // namespace cw::reader_kit
