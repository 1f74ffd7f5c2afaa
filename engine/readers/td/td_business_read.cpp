// The whole input as one statement: transaction pages told by their header line,
// cheque-image pages by their captions, the closing balance from the final row.
#include <set>

#include "engine/readers/grammar.h"
#include "engine/readers/td/td_business.h"

namespace cw::td_business {
namespace {

const Regex& CHEQUE_CAPTION() {
  static const Regex pattern(R"(\bCHEQUE # \d+ \$?[\d,]+\.\d\d\b)");
  return pattern;
}

// A page without a header line: caption figures set apart, any other figure reported.
void examine_other_page(const PageWords& page, const std::vector<Word>& kept, const std::vector<Line>& lines,
                        reader_kit::Reading& reading) {
  std::set<std::string> captions;
  for (const Line& line : lines) {
    if (auto found = search_line(line, CHEQUE_CAPTION())) {
      for (const Word& word : found->words) captions.insert(word.word_id);
    }
  }
  bool unread = false;
  for (const Word& word : kept) {
    if (!is_money_shaped(word.text)) continue;
    if (captions.contains(word.word_id)) {
      reading.exclude({word}, EXCLUDE_CHEQUE_CAPTION);
    } else {
      unread = true;
    }
  }
  if (unread) reading.record_finding(PAGE_NOT_READ, page.number);
}

}  // namespace

std::vector<ParsedStatement> read(const WordDocument& document) {
  const ReadIdentity printed = identity(document);
  std::optional<Period> period;
  if (printed.period_start && printed.period_end)
    period = Period{printed.period_start->value(), printed.period_end->value()};

  reader_kit::Reading reading;
  std::vector<int> pages;
  for (const PageWords& page : document.pages) {
    pages.push_back(page.number);
    std::vector<Word> kept;
    for (const Word& word : page.words) {
      if (word.x0 >= LEFT_MARGIN) kept.push_back(word);
    }
    const std::vector<Line> lines = rows_by_y(kept, LINE_TOLERANCE);
    std::optional<HeaderMap> found;
    for (const Line& line : lines) {
      if ((found = header(line))) break;
    }
    if (!found) {
      examine_other_page(page, kept, lines, reading);
      continue;
    }
    reading.transaction_pages.push_back(page.number);
    const bool first = reading.rows.empty() && reading.controls.empty();
    read_page(page, lines, *found, period, first, reading);
  }
  reading.close_from_final_row();
  return {std::move(reading).freeze(printed, std::move(pages))};
}

}  // namespace cw::td_business
