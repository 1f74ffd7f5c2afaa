#include "engine/checks/integrity.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/checks/control_helpers.h"
#include "engine/checks/money_words.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/kit/ocr_words.h"
#include "engine/readers/shared/figure_words.h"

namespace cw::statement_checks {

namespace {

CheckResult passed(std::string_view check_id) {
  return CheckResult{.check_id = std::string(check_id), .status = std::string(PASS)};
}

CheckResult failed(std::string_view check_id, std::string_view reason, std::optional<std::string> detail) {
  return CheckResult{.check_id = std::string(check_id),
                     .status = std::string(FAIL),
                     .reason = std::string(reason),
                     .detail = std::move(detail)};
}

}  // namespace

CheckResult provenance_check(std::span<const StatementValue> values, const ParsedStatement& parsed,
                             const Reader& reader) {
  int bad_values = 0;
  for (const StatementValue& value : values) {
    if (!value.is_figure()) continue;
    // Compared as numbers: a printed 1,234.50 recorded as 1234.5 re-derives.
    const std::optional<Decimal> reread = reread_figure(*value.rule, value.raw_text);
    if (!reread || *reread != *value.figure) ++bad_values;
  }
  int bad_dates = 0;
  for (const ReadRow& row : parsed.rows) {
    if (!date_rederives(row.date(), parsed, reader)) ++bad_dates;
  }
  if (bad_values == 0 && bad_dates == 0) return passed(PROVENANCE);
  return failed(PROVENANCE, "value_does_not_rederive",
                "values=" + std::to_string(bad_values) + ";dates=" + std::to_string(bad_dates));
}

CheckResult injectivity_check(std::span<const StatementValue> values, const ParsedStatement& parsed) {
  std::map<SharedText, int> uses;
  for (const StatementValue& value : values) {
    if (!value.is_figure()) continue;
    for (const Word& word : *value.words) ++uses[word.word_id];
  }
  // A closing balance read from the last row's balance shares that row's words, once.
  std::set<SharedText> located;
  for (const ReadControl& control : parsed.controls) {
    if (control.locator != LOCATOR_FINAL_BALANCE_ROW) continue;
    for (const Word& word : control_words(control)) located.insert(word.word_id);
  }
  for (const SharedText& word_id : located) --uses[word_id];
  int reused = 0;
  for (const auto& [word_id, count] : uses) reused += count > 1 ? 1 : 0;
  if (reused == 0) return passed(INJECTIVITY);
  return failed(INJECTIVITY, "word_used_twice", "words=" + std::to_string(reused));
}

Coverage coverage_check(std::span<const StatementValue> values, const ParsedStatement& parsed,
                        const WordDocument& document) {
  // The ids held by `values` and `parsed` (which outlive this check), by where their
  // text is stored: every copy of a word shares its id's text, so a page's word is
  // nearly always found by that address alone. An id held under another copy of the
  // same text is found among the texts, gathered only when first needed.
  std::vector<const SharedText*> held;
  std::size_t count = parsed.excluded.size();
  for (const StatementValue& value : values) count += value.words->size();
  // A row's words as printed: its values' words where it holds no list of its own.
  for (const ReadRow& row : parsed.rows) count += row.printed_word_count();
  for (const ReadControl& control : parsed.controls) count += control.label_words.size();
  held.reserve(count);
  for (const StatementValue& value : values) {
    for (const Word& word : *value.words) held.push_back(&word.word_id);
  }
  for (const ReadRow& row : parsed.rows) {
    row.each_printed_word([&held](const Word& word) { held.push_back(&word.word_id); });
  }
  for (const ReadControl& control : parsed.controls) {
    for (const Word& word : control.label_words) held.push_back(&word.word_id);
  }
  for (const auto& [word, rule] : parsed.excluded) held.push_back(&word.word_id);
  const auto by_address = [](const SharedText* a, const SharedText* b) {
    return std::less<const void*>()(a->identity(), b->identity());
  };
  std::sort(held.begin(), held.end(), by_address);
  held.erase(std::unique(held.begin(), held.end(),
                         [](const SharedText* a, const SharedText* b) { return a->identity() == b->identity(); }),
             held.end());
  std::optional<std::unordered_set<std::string_view>> held_texts;
  const auto accounted = [&](const SharedText& id) {
    if (std::binary_search(held.begin(), held.end(), &id, by_address)) return true;
    if (!held_texts) {
      held_texts.emplace();
      held_texts->reserve(held.size());
      for (const SharedText* text : held) held_texts->insert(text->str());
    }
    return held_texts->contains(id.str());
  };

  // A reader may read an OCR box as the words between its blanks: the box is then
  // accounted for when one of its pieces was read and every figure among them was.
  const auto read_in_pieces = [&](const Word& box) {
    // Only an OCR box comes apart; any other word would be given back whole.
    if (box.source != WordSource::kOcr) return false;
    const std::vector<Word> pieces = reader_kit::split_at_blanks(box);
    if (pieces.size() < 2) return false;
    const auto read = [&](const Word& piece) { return accounted(piece.word_id); };
    if (std::none_of(pieces.begin(), pieces.end(), read)) return false;
    const std::vector<const Word*> figures = readers_shared::figure_words_in_line(pieces);
    return std::all_of(figures.begin(), figures.end(), [&](const Word* figure) { return read(*figure); });
  };

  Coverage result{.check = passed(COVERAGE), .unaccounted = {}};
  std::set<int> pages;
  // A claimed page the document lacks is the reader contract's to report.
  for (const int page : parsed.pages) {
    if (!document.has_page(page)) continue;
    for (const Word* word : money_words(document.page(page).words)) {
      if (accounted(word->word_id) || read_in_pieces(*word)) continue;
      result.unaccounted.push_back(*word);
      pages.insert(word->page);
    }
  }
  if (result.unaccounted.empty()) return result;
  std::string page_list;
  for (const int page : pages) page_list += (page_list.empty() ? "" : ",") + std::to_string(page);
  result.check = failed(COVERAGE, "unaccounted_money_words",
                        "words=" + std::to_string(result.unaccounted.size()) + ";pages=" + page_list);
  return result;
}

IntegrityReport integrity(const ParsedStatement& parsed, const WordDocument& document, const Reader& reader,
                          std::span<const int> tail) {
  const std::vector<StatementValue> statement_values = values(parsed);
  Coverage coverage = coverage_check(statement_values, parsed, document);
  IntegrityReport report{.checks = {provenance_check(statement_values, parsed, reader),
                                    injectivity_check(statement_values, parsed), std::move(coverage.check),
                                    route_check(statement_values, parsed, document),
                                    reader_contract_check(parsed, document), dates_check(parsed, tail)}};
  for (const Word& word : coverage.unaccounted) report.unaccounted.push_back(unaccounted(word, document));
  for (const auto& [word, rule] : parsed.excluded) report.exclusions.emplace_back(word.word_id, rule);
  return report;
}

}  // namespace cw::statement_checks
