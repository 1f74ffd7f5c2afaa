// The table's end: the totals line's two controls, the figures inside cheque images
// set apart where a caption proves the page prints them, and the closing balance
// taken from the final row's printed balance.
#include <algorithm>
#include <set>

#include "engine/readers/cwb/internal/cwb_business_account.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/final_row.h"

namespace cw::cwb_business_account {
namespace {

const Regex& CHEQUE_LABEL() {
  static const Regex pattern(R"(^Chq#:\d+$)");
  return pattern;
}

const Regex& CHEQUE_DATE() {
  static const Regex pattern(R"(^\d{4}-\d{2}-\d{2}$)");
  return pattern;
}

const Regex& FIGURE_INSIDE() {
  static const Regex pattern(R"(\d\.\d\d(?!\d))");
  return pattern;
}

// One caption is enough for the whole page; after_total then sets apart figures on its other lines
// as well.
bool has_caption(const std::vector<Line>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const Line& line) { return !cheque_captions(line).empty(); });
}

}  // namespace

// Both controls are added or neither. Withdrawals must total zero or less and are stored by size,
// so "1,250.00-" becomes 1,250.00; deposits must not be negative. A zero debit total is accepted
// as "0.00" but not as "0.00-", and any figure in the balance column refuses the line.
bool total(int page, const std::vector<Word>& out, const std::vector<Word>& into, const std::vector<Word>& balance,
           const std::vector<Word>& label, CwbReading& reading) {
  const std::optional<MoneyValue> debit = out.size() == 1 ? money(out.front()) : std::nullopt;
  const std::optional<MoneyValue> credit = into.size() == 1 ? money(into.front()) : std::nullopt;
  const Decimal zero = Decimal::from_int(0);
  const std::optional<MoneyValue> debit_size = debit ? magnitude(out.front()) : std::nullopt;
  if (!balance.empty() || !debit || !credit || !debit_size || debit->value() > zero || credit->value() < zero ||
      (debit->value() == zero && norm(out.front().text).ends_with('-'))) {
    reading.base.record_finding(TOTALS_UNREADABLE, page);
    return false;
  }
  reading.base.controls.push_back(
      ReadControl{.control_id = std::string(TOTAL_DEBITS), .value = *debit_size, .label_words = label});
  reading.base.controls.push_back(
      ReadControl{.control_id = std::string(TOTAL_CREDITS), .value = *credit, .label_words = label});
  return true;
}

// A caption is three neighbouring words: date, cheque label, figure, as in "2024-01-15",
// "Chq#:123", "$500.00". The dollar signs are dropped only for the shape test; the word is
// returned as printed.
std::vector<Word> cheque_captions(const Line& line) {
  std::vector<Word> figures;
  // Starts at 2 so that both words before the figure exist; shorter lines give nothing.
  for (std::size_t k = 2; k < line.size(); ++k) {
    std::string_view text = line[k].text;
    while (text.starts_with('$')) text.remove_prefix(1);
    if (is_money_shaped(text) && CHEQUE_LABEL().fullmatch(compact_text({line[k - 1]})) &&
        CHEQUE_DATE().fullmatch(compact_text({line[k - 2]}))) {
      figures.push_back(line[k]);
    }
  }
  return figures;
}

void after_total(const std::vector<PageLines>& pages, CwbReading& reading) {
  if (!reading.closed_at) return;
  const auto [closed_page, closed_y] = *reading.closed_at;
  // Starts with the words already excluded, so no word is excluded twice, even if this runs again.
  std::set<SharedText> named;
  for (const Exclusion& pair : reading.base.excluded) named.insert(pair.first.word_id);
  for (const auto& [number, lines] : pages) {
    if (number < closed_page || !has_caption(lines)) continue;
    for (const Line& line : lines) {
      // On the closing page only lines below the totals line count. Y grows upward, so this skips
      // the totals line itself and the table above it.
      if (number == closed_page && line.front().y0 >= closed_y) continue;
      for (const Word& word : line) {
        if (FIGURE_INSIDE().search(word.text) && named.insert(word.word_id).second) {
          reading.base.excluded.emplace_back(word, std::string(EXCLUDE_CHEQUE_IMAGE));
        }
      }
    }
  }
}

// Run once the pages are read, as each call adds a control or a finding. Only the very last row is
// asked for its balance; an earlier row's balance is never used instead.
void close(CwbReading& reading) {
  if (reading.base.rows.empty()) {
    reading.base.record_finding(NO_ROWS_READ);
    return;
  }
  const ReadRow& last = reading.base.rows.back();
  if (!last.balance()) {
    reading.base.record_finding(reader_kit::CLOSING_NOT_ON_FINAL_ROW);
    return;
  }
  reading.base.controls.push_back(ReadControl{.control_id = std::string(CLOSING_BALANCE),
                                              .value = *last.balance(),
                                              .locator = std::string(LOCATOR_FINAL_BALANCE_ROW)});
}

}  // namespace cw::cwb_business_account
