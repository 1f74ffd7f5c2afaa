// The whole input as one statement: transaction pages told by their header line,
// cheque-image pages by their captions, the closing balance from the final row.
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/td/internal/td_business.h"
#include "engine/readers/kit/money.h"

namespace cw::td_business {
namespace {

const Regex& CHEQUE_CAPTION() {
  static const Regex pattern(R"(\bCHEQUE # \d+ )" + reader_kit::money_pattern({.digits = reader_kit::MoneyDigits::any}) +
                             R"(\b)");
  return pattern;
}

const Regex& PAGE_MARKER() {
  static const Regex pattern(R"(\bPage (\d{1,3}) of (\d{1,3})\b)");
  return pattern;
}

std::optional<PageMarker> marker_of(const std::vector<Line>& lines) {
  std::vector<std::string> texts;
  for (const Line& line : lines) texts.push_back(line_text(line));
  return reader_kit::first_marker(texts, PAGE_MARKER());
}

// A page without a header line: caption figures set apart, any other figure reported.
void examine_other_page(const PageWords& page, const std::vector<Word>& kept, const std::vector<Line>& lines,
                        reader_kit::Reading& reading) {
  std::set<SharedText> captions;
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
  std::vector<MarkedPage> markers;
  for (const PageWords& page : document.pages) {
    pages.push_back(page.number);
    std::vector<Word> kept;
    for (const Word& word : page.words) {
      if (word.x0 >= LEFT_MARGIN) kept.push_back(word);
    }
    const std::vector<Line> lines = rows_by_y(kept, LINE_TOLERANCE);
    std::optional<Calibration> found;
    for (const Line& line : lines) {
      if ((found = header(line))) break;
    }
    markers.push_back({.marker = marker_of(lines), .transaction = found.has_value()});
    if (!found) {
      examine_other_page(page, kept, lines, reading);
      continue;
    }
    reading.transaction_pages.push_back(page.number);
    const bool first = reading.rows.empty() && reading.controls.empty();
    read_page(page, lines, *found, period, first, reading);
  }
  reading.close_from_final_row();
  // The text layer holds what is printed: a statement that prints no marker at all is
  // read as it stands, and where markers are printed they are judged as on a scan.
  const bool marked =
      std::any_of(markers.begin(), markers.end(), [](const MarkedPage& page) { return page.marker.has_value(); });
  if (marked) {
    if (auto finding = markers_finding(markers)) reading.record_finding(*finding);
  }
  return {std::move(reading).freeze(printed, std::move(pages))};
}

}  // namespace cw::td_business
