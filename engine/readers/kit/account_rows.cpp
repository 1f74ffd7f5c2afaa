/*
 * Builds row and control records from pieces already taken off a page, and finds figures by their
 * position near a caption. The functions are independent and share no state.
 */
#include "engine/readers/kit/account_rows.h"

#include <algorithm>

namespace cw::reader_kit {

// The row is taken by value so its parts can be moved out. The amount lands on exactly one side,
// chosen by the debit flag, and the other stays empty.
ReadRow account_row(AccountRow row) {
  return ReadRow::make({.page = row.page,
                        .date = std::move(row.date),
                        .description = TextValue::make({.value = std::move(row.text),
                                                        .words = std::move(row.description),
                                                        .rule = std::string(row.text_rule)}),
                        .debit = row.debit ? std::optional<MoneyValue>(row.amount) : std::nullopt,
                        .credit = row.debit ? std::nullopt : std::optional<MoneyValue>(row.amount),
                        .balance = std::move(row.balance),
                        .words = std::move(row.words)});
}

ReadControl balance_forward(const MoneyValue& balance, bool first, int page, std::vector<Word> label_words) {
  // The first balance carries no page; later ones keep theirs under the same control id.
  return ReadControl{.control_id = std::string(OPENING_BALANCE),
                     .value = balance,
                     .page = first ? std::nullopt : std::optional<int>(page),
                     .label_words = std::move(label_words)};
}

CountTotal count_total_ids(std::string_view label) {
  // The match is exact, and any other label gets the debit pair.
  const bool credits = label == "Credits";
  return CountTotal{.count_id = std::string(credits ? CREDIT_COUNT : DEBIT_COUNT),
                    .total_id = std::string(credits ? TOTAL_CREDITS : TOTAL_DEBITS)};
}

// The pointers refer into lines, which must outlive the result unchanged.
std::vector<const Word*> figures_in_window(const std::vector<std::vector<Word>>& lines, const Word& caption,
                                           const Window& window, const Regex& pattern) {
  std::vector<const Word*> figures;
  for (const std::vector<Word>& line : lines) {
    for (const Word& word : line) {
      // With caption y0 100, drop 2 and rise 12, tops from 98 to 112 inclusive qualify. The
      // horizontal bound is strict.
      if (caption.y0 - window.drop <= word.y0 && word.y0 <= caption.y0 + window.rise &&
          word.x0 > caption.x1 - window.lead && pattern.match(word.text)) {
        figures.push_back(&word);
      }
    }
  }
  // Figures with equal x0 keep their line order.
  std::stable_sort(figures.begin(), figures.end(), [](const Word* a, const Word* b) { return a->x0 < b->x0; });
  return figures;
}

}  // namespace cw::reader_kit
