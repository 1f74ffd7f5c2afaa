/*
 * Reads subcontract stubs, one record per page that carries the marker, and checks that their
 * year-to-date figures follow on from each other. read_page takes the payee, the period and the
 * labelled figures, using by_columns when the page's words have positions and by_printed_order
 * when they do not. read then sorts a copy of the records by period start, links each stub to the
 * one before and decides the disposition from the links and the stubs' own checks. The structs
 * here hold pointers into the caller's lines, so those lines must outlive them.
 */
#include "engine/documents/subcontract.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/date.h"
#include "engine/core/unicode.h"
#include "engine/documents/text.h"

namespace cw::documents::subcontract {
namespace {

constexpr std::string_view kChainCheck = "subcontract.ytd_chain";

bool ends_with_ytd(std::string_view name) {
  // The length test has to come first: with a shorter name the subtraction would wrap round and
  // substr would throw.
  return name.size() >= YTD_SUFFIX.size() && name.substr(name.size() - YTD_SUFFIX.size()) == YTD_SUFFIX;
}

// label_lines hands on a label's name and line but not its pattern, so by_printed_order finds the
// pattern again by name.
const Regex& pattern_of(std::string_view name) {
  for (const Label& label : labels()) {
    if (label.name == name) return label.pattern;
  }
  return labels().front().pattern;  // unreachable: every name comes from the table
}

// The horizontal middle, used to tell which column a word stands in.
double centre(const Word& word) { return (word.x0 + word.x1) / 2; }

// The leftmost word of a line; the first of equals.
const Word* label_word(const Line& line) {
  // Stays null for a line without words, which by_columns then leaves out of its rows.
  const Word* leftmost = nullptr;
  for (const Word& word : line.words) {
    if (leftmost == nullptr || word.x0 < leftmost->x0) leftmost = &word;
  }
  return leftmost;
}

// Keeps a word together with its line, because the evidence of a figure is taken from the line and
// not from the word.
struct PlacedWord {
  const Word* word;
  const Line* line;
};

struct Figure {
  Decimal amount;
  PlacedWord placed;
};

// The dates stand in the order printed; read_page is what tests that the start is not after the
// end.
struct Period {
  Date start;
  Date end;
  const Line* line;
};

// The first line printing two readable dates; refused readings do not count.
std::optional<Period> find_period(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    std::vector<Date> dates;
    DateScan scan = dates_in(line.text);
    while (std::optional<DateFound> found = scan.next()) {
      if (found->read.value) dates.push_back(*found->read.value);
    }
    // Both dates must be on the same line. Any after the second are ignored, and a line with only
    // one readable date is passed over.
    if (dates.size() >= 2) return Period{dates[0], dates[1], &line};
  }
  return std::nullopt;
}

std::string page_detail(int page) { return "page=" + std::to_string(page); }

}  // namespace

const std::array<Label, 3>& labels() {
  // Each pattern is anchored to the start of the line, so "Subtotal" and "Sub-total" cannot be
  // taken for "total", and a line fits at most one label. GST and HST share the name "gst".
  static const std::array<Label, 3> table = {{
      {"subtotal", Regex("(?i)^\\s*sub\\s*-?\\s*total\\b")},
      {"gst", Regex("(?i)^\\s*[GH]ST\\b")},
      {"total", Regex("(?i)^\\s*total\\b")},
  }};
  return table;
}

const Regex& rate_header() {
  // by_columns applies this to the whole word, so "Rate" is a heading but "Rates" is not.
  static const Regex pattern("(?i)rate");
  return pattern;
}

const Regex& ytd_header() {
  // Searched for within a word, so "YTD:" and "(YTD)" both count; the boundary refuses a "ytd" in
  // the middle of a longer run of letters.
  static const Regex pattern("(?i)\\bytd");
  return pattern;
}

std::vector<LabelLine> label_lines(const std::vector<Line>& lines) {
  std::vector<LabelLine> found;
  for (const Line& line : lines) {
    for (const Label& label : labels()) {
      if (!label.pattern.search(line.text)) continue;
      const bool taken = std::any_of(found.begin(), found.end(),
                                     [&label](const LabelLine& earlier) { return earlier.name == label.name; });
      // The first line with a label wins and later ones are dropped, so each name occurs at most
      // once. The result is in page order, not in the order of the table.
      if (!taken) found.push_back(LabelLine{label.name, &line});
      break;
    }
  }
  return found;
}

// For pages without positions the order of the figures is all there is: the first after the label
// is the stub's, the second is the year to date. "Subtotal 1,200.00 8,400.00" binds 1,200.00 to
// "subtotal" and 8,400.00 to the same name with YTD_SUFFIX. A single figure is taken as the
// stub's, and a third is ignored.
std::vector<Value> by_printed_order(const std::vector<Line>& lines) {
  std::vector<Value> bound;
  for (const LabelLine& label : label_lines(lines)) {
    // The match is sure to exist, since label_lines kept this line because the same pattern was
    // found in it. Reading starts after its end, so nothing in the label itself is taken as money.
    const std::optional<Match> found = pattern_of(label.name).search(label.line->text);
    const std::vector<MoneyValue> figures = money_values(std::string_view(label.line->text).substr(found->end()));
    const std::string name(label.name);
    if (!figures.empty()) {
      const std::string printed = figures[0].match.text();
      bound.push_back(Value{name, figures[0].value, label.line->evidence(printed)});
    }
    if (figures.size() >= 2) {
      const std::string printed = figures[1].match.text();
      bound.push_back(Value{name + std::string(YTD_SUFFIX), figures[1].value, label.line->evidence(printed)});
    }
  }
  return bound;
}

ColumnBinding by_columns(const std::vector<Line>& lines) {
  std::vector<PlacedWord> words;
  for (const Line& line : lines) {
    for (const Word& word : line.words) words.push_back(PlacedWord{&word, &line});
  }
  std::vector<const Word*> rate_words;
  std::vector<const Word*> ytd_words;
  for (const PlacedWord& placed : words) {
    if (rate_header().fullmatch(placed.word->text)) rate_words.push_back(placed.word);
    if (ytd_header().search(placed.word->text)) ytd_words.push_back(placed.word);
  }
  // Each heading must occur exactly once on the page, as columns cannot be placed otherwise. A
  // missing heading is reported ahead of a repeated one: no "Rate" and two "YTD" give
  // "column_header_not_found".
  if (rate_words.size() != 1 || ytd_words.size() != 1) {
    const bool missing = rate_words.empty() || ytd_words.empty();
    return ColumnBinding{.values = {},
                         .problems = {DocCheck{.check_id = "subcontract.columns",
                                               .status = CheckStatus::kNotRun,
                                               .reason = missing ? "column_header_not_found" : "ambiguous"}}};
  }
  // The stub column first, so a figure midway between the headings binds to it.
  const std::array<std::pair<std::string_view, double>, 2> columns = {{
      {"", centre(*rate_words.front())},
      {YTD_SUFFIX, centre(*ytd_words.front())},
  }};
  // The furthest a figure may stand from its column's centre. With headings centred at 300 and 400
  // this is 50: a figure at 340 binds to the stub column, and one at 240 is 60 away and is
  // skipped.
  const double half = std::abs(columns[0].second - columns[1].second) / 2;

  struct Row {
    std::string_view name;
    const Word* label;
  };
  // A row's height on the page is taken from the leftmost word of its line, which stands for the
  // label.
  std::vector<Row> rows;
  for (const LabelLine& label : label_lines(lines)) {
    if (const Word* word = label_word(*label.line)) rows.push_back(Row{label.name, word});
  }

  std::vector<std::pair<std::string, std::vector<Figure>>> cells;
  for (const PlacedWord& placed : words) {
    const std::optional<Decimal> amount = money_only(placed.word->text);
    if (!amount) continue;
    // Without a labelled row no figure can be named, so the result has neither values nor
    // problems.
    if (rows.empty()) break;
    const Row* row = &rows.front();
    for (const Row& candidate : rows) {
      if (std::abs(candidate.label->mid_y() - placed.word->mid_y()) <
          std::abs(row->label->mid_y() - placed.word->mid_y())) {
        row = &candidate;
      }
    }
    // The nearest row may still be far off, so a figure further away than the height of the label
    // is not on that row. With a label 10 high, a figure 12 below its middle is skipped.
    if (std::abs(row->label->mid_y() - placed.word->mid_y()) > row->label->height()) continue;
    const auto* column = &columns[0];
    if (std::abs(columns[1].second - centre(*placed.word)) < std::abs(columns[0].second - centre(*placed.word))) {
      column = &columns[1];
    }
    if (std::abs(column->second - centre(*placed.word)) > half) continue;
    const std::string name = std::string(row->name) + std::string(column->first);
    // A list searched by name, not a map, so the values come out in the order their first figures
    // were met.
    auto cell = std::find_if(cells.begin(), cells.end(), [&name](const auto& entry) { return entry.first == name; });
    if (cell == cells.end()) cell = cells.insert(cells.end(), {name, {}});
    cell->second.push_back(Figure{*amount, placed});
  }

  ColumnBinding binding;
  for (const auto& [name, figures] : cells) {
    // Two figures in one cell leave no ground to choose between them, so neither is bound and the
    // problem names the cell.
    if (figures.size() >= 2) {
      binding.problems.push_back(DocCheck{
          .check_id = "subcontract.figures", .status = CheckStatus::kNotRun, .reason = "ambiguous", .detail = name});
      continue;
    }
    const Figure& figure = figures.front();
    binding.values.push_back(Value{name, figure.amount, figure.placed.line->evidence(figure.placed.word->text)});
  }
  return binding;
}

std::optional<Record> read_page(const std::vector<Line>& lines, int index) {
  const auto marked =
      std::find_if(lines.begin(), lines.end(), [](const Line& line) { return marker().search(line.text).has_value(); });
  // A page without the marker is no stub and gives no record, so read passes over it.
  if (marked == lines.end()) return std::nullopt;
  const Line& marker_line = *marked;
  Record record{.index = index, .page = marker_line.page, .values = {}};

  // The payee is what follows the first colon of the marker line. With no colon, or only blanks
  // after it, the record has no payee and no check is added for that.
  if (const std::size_t colon = marker_line.text.find(':'); colon != std::string::npos) {
    const std::string payee(strip(std::string_view(marker_line.text).substr(colon + 1)));
    if (!payee.empty()) record.values.push_back(Value{"payee", payee, marker_line.evidence(payee)});
  }

  if (const std::optional<Period> period = find_period(lines)) {
    // Reversed dates are neither swapped nor bound, so the record stays undated. A period that
    // starts and ends on the same day is accepted.
    if (period->start > period->end) {
      record.checks.push_back(DocCheck{
          .check_id = "subcontract.period", .status = CheckStatus::kNotRun, .reason = "period_dates_reversed"});
    } else {
      record.values.push_back(Value{"period_start", iso(period->start), period->line->evidence()});
      record.values.push_back(Value{"period_end", iso(period->end), period->line->evidence()});
    }
  } else {
    record.checks.push_back(
        DocCheck{.check_id = "subcontract.period", .status = CheckStatus::kNotRun, .reason = "period_not_read"});
  }

  // The choice is the page's own: an office file's lines carry no geometry.
  const bool positioned = std::any_of(lines.begin(), lines.end(), [](const Line& line) { return !line.words.empty(); });
  // One word with a position anywhere puts the whole page on the column reading; the two readings
  // are never mixed on a page, and a failed column reading does not fall back to printed order.
  ColumnBinding binding =
      positioned ? by_columns(lines) : ColumnBinding{.values = by_printed_order(lines), .problems = {}};
  record.checks.insert(record.checks.end(), binding.problems.begin(), binding.problems.end());
  std::map<std::string, Decimal, std::less<>> stub_figures;
  for (Value& value : binding.values) {
    // The figure has to be copied out before the value is moved into the record on the next step.
    // Only the stub's own figures are kept for the arithmetic; year-to-date ones are left to the
    // chain.
    if (!ends_with_ytd(value.name)) stub_figures.emplace(value.name, std::get<Decimal>(value.value));
    record.values.push_back(std::move(value));
  }

  // A figure that was not read is never worked out from the other two.
  const auto figure = [&stub_figures](std::string_view name) -> std::optional<Decimal> {
    const auto found = stub_figures.find(name);
    return found == stub_figures.end() ? std::nullopt : std::optional<Decimal>(found->second);
  };
  const std::optional<Decimal> total = figure("total");
  const std::optional<Decimal> gst = figure("gst");
  const std::optional<Decimal> parts = total && gst ? std::optional<Decimal>(*total + *gst) : std::nullopt;
  record.checks.push_back(compare("subcontract.arithmetic", figure("subtotal"), parts));
  return record;
}

DocumentResult read(const Acquired& acquired, const std::string& document_ref) {
  std::vector<Record> records;
  for (const std::vector<Line>& page : acquired.pages()) {
    // The index counts the stubs found so far, not the pages, so unmarked pages leave no gaps in
    // it.
    if (std::optional<Record> record = read_page(page, static_cast<int>(records.size()))) {
      records.push_back(std::move(*record));
    }
  }
  if (records.empty()) {
    return not_this_kind(document_ref, KIND, "subcontract_marker_not_found", acquired);
  }

  // An undated stub sorts first; stubs of one start keep page order.
  std::vector<Record> chain = records;
  std::stable_sort(chain.begin(), chain.end(), [](const Record& a, const Record& b) {
    // The period start is stored as ISO text, which sorts by date as it stands; a missing one
    // becomes an empty text, the lowest of all.
    return std::make_tuple(a.text("period_start").value_or(""), a.page) <
           std::make_tuple(b.text("period_start").value_or(""), b.page);
  });

  std::vector<DocCheck> links;
  std::optional<Decimal> previous;
  // Links each stub to the one before: the growth of the year to date must equal the stub's own
  // subtotal. After a year to date of 5,000, a stub of 2,000 passes at 7,000. At 9,000 it fails
  // with 4,000 as printed and 2,000 as computed. The first stub has nothing before it and adds no
  // link when both its figures are read.
  for (const Record& record : chain) {
    const std::optional<Decimal> ytd = record.money("subtotal_ytd");
    const std::optional<Decimal> amount = record.money("subtotal");
    if (!ytd || !amount) {
      links.push_back(
          DocCheck{.check_id = std::string(kChainCheck), .status = CheckStatus::kNotRun, .reason = "ytd_not_read"});
      // With a figure missing, the next stub cannot be compared either, so the chain starts afresh
      // there instead of measuring across the gap.
      previous.reset();
      continue;
    }
    if (previous) {
      if (*ytd == *amount) {
        // The issuer's year rolled over.
        links.push_back(
            DocCheck{.check_id = std::string(kChainCheck), .status = CheckStatus::kPass, .detail = "ytd_reset"});
      } else if (*ytd - *previous == *amount) {
        links.push_back(DocCheck{.check_id = std::string(kChainCheck), .status = CheckStatus::kPass});
      } else {
        links.push_back(DocCheck{.check_id = std::string(kChainCheck),
                                 .status = CheckStatus::kFail,
                                 .reason = "stub_missing_between",
                                 .printed = *ytd - *previous,
                                 .computed = *amount,
                                 .detail = page_detail(record.page)});
      }
    }
    // Set after a failed link too, so one missing stub is reported once and the stubs after it are
    // judged by their own step.
    previous = ytd;
  }

  // A break in the chain is named before any stub's own failure; the stubs' checks
  // follow in page order.
  std::vector<DocCheck> decided_over = links;
  for (const Record& record : records)
    decided_over.insert(decided_over.end(), record.checks.begin(), record.checks.end());
  const DispositionResult decided = disposition(decided_over);
  // The records go out in chain order, each still holding the index and page it was read with, and
  // the document's own checks are the links alone.
  return DocumentResult{.document_ref = document_ref,
                        .kind = KIND,
                        .disposition = decided.disposition,
                        .reason = decided.reason,
                        .acquisition_mode = acquired.mode,
                        .page_count = acquired.page_count,
                        .records = std::move(chain),
                        .checks = std::move(links),
                        .findings = acquired.findings};
}

}  // namespace cw::documents::subcontract
