/*
 * Turns a document's pages into card statements. `read` starts a group of pages at each balance
 * box, and `read_statement` walks a group with one `Reading` that gathers rows, excluded figures
 * and findings until it is frozen. A page with a table header is split by word position into stub,
 * rate chart, panel and table; a page without one yields rate chart figures or a finding. Once a
 * table has printed its closing line no later table is read, and the index of that page goes into
 * the page-marker check.
 */
#include "engine/readers/card/card_statement.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "engine/readers/card/card_detect.h"
#include "engine/readers/card/card_identity.h"
#include "engine/readers/card/card_page.h"
#include "engine/readers/card/card_panel.h"
#include "engine/readers/card/card_rate_chart.h"
#include "engine/readers/card/card_table.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/kit/findings.h"

namespace cw::card {
namespace {

// The words handed over, those set apart taken out, the rest in order.
std::vector<Word> without(std::vector<Word> words, const std::vector<Word>& set_apart) {
  // Views of the ids `set_apart` holds.
  std::unordered_set<std::string_view> ids;
  ids.reserve(set_apart.size());
  // The views point into `set_apart`, while the erasing below touches only `words`, the function's
  // own copy, so none of them dangles.
  for (const Word& word : set_apart) ids.insert(word.word_id.str());
  std::erase_if(words, [&](const Word& word) { return ids.contains(word.word_id.str()); });
  return words;
}

// A page without a table header: only a rate chart may be read off it.
void untabled_page(const CardLayout& layout, const PageWords& page, double tolerance, Reading& reading) {
  const RateChart chart = rate_chart(page.words, tolerance);
  exclude(reading, layout, chart.figures, "interest_rate_chart");
  std::unordered_set<SharedText> chart_ids;
  for (const Word& word : chart.figures) chart_ids.insert(word.word_id);
  // One finding covers the page, however many money-shaped words stand outside the chart. Without
  // a chart the id set is empty and a single such word is enough.
  const bool unread = std::any_of(page.words.begin(), page.words.end(), [&](const Word& word) {
    return is_money_shaped(word.text) && !chart_ids.contains(word.word_id);
  });
  if (unread) reading.record_finding(reader_kit::PAGE_NOT_READ, page.number);
}

// The payment stub: its values line repeats the new balance and the minimum payment;
// a figure on any other stub line is unaccounted for.
void payment_stub(const CardLayout& layout, const std::vector<Word>& stub, int number, double tolerance,
                  Reading& reading) {
  const std::vector<std::vector<Word>> lines = rows_by_y(stub, tolerance);
  // Stays 0 when no line matches the stub pattern, so the search for the values line then begins
  // at the second line.
  std::size_t caption = 0;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (STUB_PATTERN().search(line_text(lines[index]))) {
      caption = index;
      break;
    }
  }
  const auto money_words = [](const std::vector<Word>& line) {
    std::vector<Word> figures;
    for (const Word& word : line) {
      if (is_money_shaped(word.text)) figures.push_back(word);
    }
    return figures;
  };
  std::optional<std::size_t> values;
  for (std::size_t index = caption + 1; index < lines.size() && !values; ++index) {
    if (!money_words(lines[index]).empty()) values = index;
  }
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::vector<Word> figures = money_words(lines[index]);
    if (figures.empty()) continue;
    if (values && index == *values) {
      exclude(reading, layout, figures, "payment_stub");
    } else {
      reading.record_finding("figure_in_payment_stub", number, at(lines[index]));
    }
  }
}

// One transaction page; true when its table printed the closing line.
bool transaction_page(const CardLayout& layout, const PageWords& page, const Header& header,
                      const std::optional<StatementPeriod>& period, double tolerance, Reading& reading) {
  reading.transaction_pages.push_back(page.number);
  // With the split at 400, a word from 350 to 395 goes left (if it starts inside the table), one
  // starting at 405 goes right, and one from 390 to 410 goes to neither. Such a word would vanish
  // unseen, hence the finding when it is money-shaped.
  const double split = header.amount_x1 + PANEL_GAP;
  const std::optional<double> stub_top = stub_y(page.words, tolerance);
  std::vector<Word> left;
  std::vector<Word> right;
  std::vector<Word> stub;
  bool straddling_figure = false;
  for (const Word& word : page.words) {
    // Heights grow upwards, so the stub lies at or under `stub_top`. Its words may also land in
    // `left` or `right`; they are taken out by id before the panel and the table are read.
    const bool in_stub = stub_top && word.y1 <= *stub_top;
    if (word.x1 <= split && word.x0 >= header.table_x0) left.push_back(word);
    if (word.x0 >= split) right.push_back(word);
    if (word.x0 < split && split < word.x1 && !in_stub && is_money_shaped(word.text)) straddling_figure = true;
    if (in_stub) stub.push_back(word);
  }
  if (straddling_figure) reading.record_finding("figure_between_columns", page.number);
  payment_stub(layout, stub, page.number, tolerance, reading);

  const RateChart chart = rate_chart(left, tolerance);
  exclude(reading, layout, chart.figures, "interest_rate_chart");
  // The chart's whole region is set apart, not just its figures; otherwise its wording would reach
  // the table walk as rows or unreadable lines.
  std::vector<Word> set_apart = stub;
  set_apart.insert(set_apart.end(), chart.region.begin(), chart.region.end());

  panel(layout, without(std::move(right), set_apart), page.number, tolerance, reading);
  return table(layout, without(std::move(left), set_apart), header, page.number, period, tolerance, reading);
}

}  // namespace

// `acquisitions` is copied into the field, not moved, because the `detect` closure later in the
// initialiser needs it too. The closures hold the layout's address and not `this`, so a `Reader`
// copied from the instance does not depend on the instance.
CardStatement::CardStatement(std::string reader_id, const CardLayout& card_layout, std::set<Acquisition> acquisitions,
                             SupportStatus status)
    : Reader{.id = std::move(reader_id),
             .institution = card_layout.institution,
             .doc_kind = DocKind::kCardStatement,
             .status = status,
             .acquisitions = acquisitions,
             .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits},
             .page_controls = false,
             .period_join = PeriodJoin::kNextDay,
             .masthead_ocr = false,
             .detect = [layout = &card_layout, acquisitions](
                           const WordDocument& document) { return card::detect(*layout, acquisitions, document); },
             .read = [layout = &card_layout](const WordDocument& document) { return card::read(*layout, document); },
             .row_dates = card_row_dates(),
             .restatements = card_layout.restatements},
      layout(&card_layout) {}

RowDates card_row_dates() {
  return RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period};
}

std::vector<ParsedStatement> read(const CardLayout& layout, const WordDocument& document) {
  const double line_tolerance = tolerance(document);
  std::vector<std::vector<const PageWords*>> groups;
  for (const PageWords& page : document.pages) {
    // Boxes on the first and third of four pages give two groups of two. The first page opens a
    // group even without a box, which `read_statement` then reports as a missing first page.
    if (groups.empty() || has_box(page, line_tolerance)) groups.emplace_back();
    groups.back().push_back(&page);
  }
  std::vector<ParsedStatement> statements;
  for (const auto& group : groups) statements.push_back(read_statement(layout, group, line_tolerance));
  return statements;
}

// `pages` must not be empty, since the identity is read from its front page.
ParsedStatement read_statement(const CardLayout& layout, const std::vector<const PageWords*>& pages, double tolerance) {
  Reading reading;
  const PageWords& first = *pages.front();
  ReadIdentity read_identity = identity(layout, first, tolerance);
  std::optional<StatementPeriod> period;
  // With either end missing there is no period; `in_period` then places no date, and a table line
  // that would have been a row becomes a `ROW_DATE_UNREADABLE` finding.
  if (read_identity.period_start && read_identity.period_end) {
    period = StatementPeriod{read_identity.period_start->value(), read_identity.period_end->value()};
  }
  if (!has_box(first, tolerance)) reading.record_finding("statement_first_page_missing", first.number);

  bool closed = false;
  std::optional<int> closed_index;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    const PageWords& page = *pages[index];
    const std::optional<Header> page_header = header(page, tolerance);
    if (!page_header) {
      untabled_page(layout, page, tolerance, reading);
      continue;
    }
    // The header test comes first, so pages without a table are still checked for unread money
    // after the closing line. A further table yields only this finding, and its page is not listed
    // as a transaction page.
    if (closed) {
      reading.record_finding("table_after_new_balance", page.number);
      continue;
    }
    if (transaction_page(layout, page, *page_header, period, tolerance, reading)) {
      closed = true;
      closed_index = static_cast<int>(index);
    }
  }

  std::vector<std::optional<PageMarker>> markers;
  for (const PageWords* page : pages) {
    const auto [number, count] = marker(page, tolerance);
    // A marker number of 0 means none was read. The empty entry is kept so that `closed_index`
    // still points at the closing page's own marker.
    markers.push_back(number == 0 ? std::nullopt : std::optional<PageMarker>(PageMarker{number, count}));
  }
  if (const std::optional<std::string_view> reason = page_markers_finding(markers, closed_index)) {
    reading.record_finding(std::string(*reason));
  }
  if (reading.transaction_pages.empty()) {
    reading.record_finding(reader_kit::NO_TRANSACTION_PAGE);
  } else if (!closed) {
    reading.record_finding("table_closing_line_not_found");
  }

  std::vector<int> numbers;
  for (const PageWords* page : pages) numbers.push_back(page->number);
  return std::move(reading).freeze(std::move(read_identity), std::move(numbers));
}

}  // namespace cw::card
