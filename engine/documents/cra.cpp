/*
 * Turns acquired lines into records of transaction rows with credit and debit totals. read() first
 * requires a table heading line somewhere. Then, page by page, it gets column positions from
 * columns_of, assigns words to columns by horizontal position, and starts a row at each line with
 * money in the amount column. row_record turns each row into values and checks and adds to the two
 * sums. What can't be read becomes a finding or a check that was not run, and the disposition is
 * decided last, from the finished result's checks.
 */
#include "engine/documents/cra.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/date.h"
#include "engine/core/unicode.h"
#include "engine/documents/text.h"

namespace cw::documents::cra {
namespace {

// One transaction row being assembled: the line carrying its amount, then the lines
// that continue it, and the words of each column.
struct Row {
  // Points, like the words in cells, into the pages that read() holds, so those pages must outlive
  // the rows and stay unchanged.
  const Line* anchor;
  std::map<ColumnName, std::vector<const Word*>> cells;
};

// Closes up a figure printed with blanks inside one word: "1 234.56" becomes "1234.56" before
// money_values sees it. It steps by code point, so a blank of several bytes is dropped whole.
std::string without_spaces(std::string_view text) {
  std::string kept;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (!is_space(c)) kept.append(text.substr(pos, length));
    pos += length;
  }
  return kept;
}

// Without ":" at either end, lower case, as the headings are written.
std::string heading_word(std::string_view text) {
  while (!text.empty() && text.front() == ':') text.remove_prefix(1);
  while (!text.empty() && text.back() == ':') text.remove_suffix(1);
  return to_lower(text);
}

// Upper case, without blanks, "." or ":" at either end: how a marker is compared.
std::string marker_text(std::string_view text) {
  // Upper-casing comes before the split into code points, so the trim positions belong to the text
  // that is returned. "Cr." becomes "CR", and a word of only trimmed characters becomes empty.
  const std::u32string points = to_code_points(to_upper(text));
  const auto trimmed = [](char32_t c) { return is_space(c) || c == U'.' || c == U':'; };
  std::size_t first = 0;
  std::size_t last = points.size();
  while (first < last && trimmed(points[first])) ++first;
  while (last > first && trimmed(points[last - 1])) --last;
  return from_code_points(std::u32string_view(points).substr(first, last - first));
}

// Columns must be sorted left to right, because the last one whose left edge, less the slack, is
// at or before the word's centre wins. With columns at 50 and 200, a word from 210 to 250 has its
// centre at 230 and falls in the second. A word left of the first column gets none.
std::optional<ColumnName> column_of(const Word& word, const std::vector<Column>& columns) {
  const double centre = (word.x0 + word.x1) / 2;
  std::optional<ColumnName> chosen;
  for (const Column& column : columns) {
    if (centre >= column.x0 - HEADING_SLACK_PT) chosen = column.name;
  }
  return chosen;
}

// Must read money just as row_record does, blanks removed, so that each row started here has at
// least one amount.
bool is_anchor(const Line& line, const std::vector<Column>& columns) {
  return std::any_of(line.words.begin(), line.words.end(), [&columns](const Word& word) {
    return column_of(word, columns) == ColumnName::kAmount && !money_values(without_spaces(word.text)).empty();
  });
}

// Looks at the whole line whatever the column, as it serves pages that have no columns to go by.
bool has_money(const Line& line) { return !money_values(line.text).empty(); }

std::string page_finding(std::string_view reason, int page) {
  return std::string(reason) + ":p" + std::to_string(page);
}

std::string joined(const std::vector<const Word*>& words) {
  std::string text;
  for (const Word* word : words) text += (text.empty() ? "" : " ") + word->text;
  return text;
}

std::string check_id(ColumnName column) { return "cra." + std::string(to_name(column)); }

// A row's values and checks, in the order a record lists them.
Record row_record(const Row& row, int index, Decimal& credits, Decimal& debits) {
  Record record{.index = index, .page = row.anchor->page, .values = {}};
  // Looks up without operator[], since the row is const; a column with no words gives an empty
  // list.
  const auto cell = [&row](ColumnName name) {
    const auto found = row.cells.find(name);
    return found == row.cells.end() ? std::vector<const Word*>{} : found->second;
  };

  const std::vector<const Word*> amount_words = cell(ColumnName::kAmount);
  std::vector<Decimal> amounts;
  const Word* amount_word = nullptr;
  for (const Word* word : amount_words) {
    const std::vector<MoneyValue> found = money_values(without_spaces(word->text));
    if (!found.empty() && amount_word == nullptr) amount_word = word;
    for (const MoneyValue& figure : found) amounts.push_back(figure.value);
  }
  std::vector<std::string> markers;
  // A marker may stand in its own column or as a separate word beside the figure, so both columns
  // are searched. Only a whole word counts, once trimmed.
  std::vector<const Word*> printed = cell(ColumnName::kMarker);
  printed.insert(printed.end(), amount_words.begin(), amount_words.end());
  for (const Word* word : printed) {
    std::string text = marker_text(word->text);
    if (std::find(MARKERS.begin(), MARKERS.end(), text) != MARKERS.end()) markers.push_back(std::move(text));
  }

  // A continuation line holds no money in the amount column, or it would have started a row
  // itself, so a count other than one means several figures on the anchor line.
  if (amounts.size() != 1) {
    record.checks.push_back(
        DocCheck{.check_id = "cra.amount", .status = CheckStatus::kNotRun, .reason = "amount_not_single"});
  } else {
    record.values.push_back(Value{"amount", amounts.front(), row.anchor->evidence(amount_word->text)});
    record.checks.push_back(DocCheck{.check_id = "cra.amount", .status = CheckStatus::kPass});
  }
  // The same marker printed twice also counts as several. With no marker at all, the row gets
  // neither a value nor a check for it.
  if (markers.size() > 1) {
    record.checks.push_back(
        DocCheck{.check_id = "cra.marker", .status = CheckStatus::kNotRun, .reason = "several_markers"});
  } else if (markers.size() == 1) {
    // Any marker but "CR" adds to the debits, so a new entry in MARKERS would be summed there too.
    record.values.push_back(Value{"marker", markers.front(), row.anchor->evidence(markers.front())});
    // Never inferred: a row without a single printed marker and amount is in neither sum.
    if (amounts.size() == 1) (markers.front() == "CR" ? credits : debits) += amounts.front();
  }

  for (ColumnName column : DATE_COLUMNS) {
    const std::vector<const Word*> words = cell(column);
    // An absent date is no failure: the column leaves neither a value nor a check.
    if (words.empty()) continue;
    const std::string text = joined(words);
    std::vector<DateRead> reads;
    DateScan scan = dates_in(text);
    while (std::optional<DateFound> found = scan.next()) reads.push_back(found->read);
    // The joined cell must hold exactly one date, and that date must have a value; two dates, or
    // one that can't be resolved, leave the check not run.
    if (reads.size() == 1 && reads.front().value) {
      record.values.push_back(
          Value{std::string(to_name(column)), iso(*reads.front().value), row.anchor->evidence(text)});
    } else {
      record.checks.push_back(
          DocCheck{.check_id = check_id(column), .status = CheckStatus::kNotRun, .reason = "date_not_read"});
    }
  }

  const std::string description = joined(cell(ColumnName::kDescription));
  if (!description.empty()) {
    record.values.push_back(Value{"description", description, row.anchor->evidence(description)});
  }
  return record;
}

}  // namespace

std::vector<Column> columns_of(const Line& header) {
  std::vector<std::string> words;
  for (const Word& word : header.words) words.push_back(heading_word(word.text));
  std::vector<Column> found;
  const auto named = [&found](ColumnName name) {
    return std::any_of(found.begin(), found.end(), [name](const Column& column) { return column.name == name; });
  };
  // Walks the heading line word by word, trying one-word and two-word headings at each position.
  // The first match in HEADINGS order wins, so a two-word heading must be listed before a one-word
  // heading that shares its first word.
  for (std::size_t at = 0; at < words.size();) {
    bool matched = false;
    for (const Heading& heading : HEADINGS) {
      const std::size_t length = heading.words[1].empty() ? 1 : 2;
      // The length test keeps words[at + 1] in range, and a column already found is not taken
      // again, so its first position stands.
      if (at + length > words.size() || named(heading.column)) continue;
      if (words[at] != heading.words[0] || (length == 2 && words[at + 1] != heading.words[1])) continue;
      found.push_back(Column{heading.column, header.words[at].x0});
      at += length;
      matched = true;
      break;
    }
    if (!matched) ++at;
  }
  // column_of relies on this order.
  std::stable_sort(found.begin(), found.end(), [](const Column& a, const Column& b) { return a.x0 < b.x0; });
  return found;
}

DocumentResult read(const Acquired& acquired, const std::string& document_ref) {
  const bool marked = std::any_of(acquired.lines.begin(), acquired.lines.end(),
                                  [](const Line& line) { return header().search(line.text).has_value(); });
  if (!marked) {
    return not_this_kind(document_ref, KIND, "cra_transaction_table_not_found", acquired);
  }

  std::vector<std::string> findings = acquired.findings;
  std::vector<Row> rows;
  const std::vector<std::vector<Line>> pages = acquired.pages();
  for (const std::vector<Line>& page : pages) {
    // The page number comes from the first line, so a page must hold at least one.
    const int number = page.front().page;
    const auto header_line =
        std::find_if(page.begin(), page.end(), [](const Line& line) { return header().search(line.text).has_value(); });
    std::vector<const Line*> body;
    // Lines above the heading are left out of the body; without a heading the whole page is kept,
    // only to see whether it holds money.
    for (auto line = header_line == page.end() ? page.begin() : header_line + 1; line != page.end(); ++line) {
      if (!footer().search(line->text)) body.push_back(&*line);
    }
    if (header_line == page.end()) {
      // Its lines are never read with another page's columns.
      if (std::any_of(body.begin(), body.end(), [](const Line* line) { return has_money(*line); })) {
        findings.push_back(page_finding("page_without_header", number));
      }
      continue;
    }
    const std::vector<Column> columns = columns_of(*header_line);
    // Without an amount column no line could start a row, so the page is reported once and
    // skipped.
    if (std::none_of(columns.begin(), columns.end(), [](const Column& c) { return c.name == ColumnName::kAmount; })) {
      findings.push_back(page_finding("amount_column_not_found", number));
      continue;
    }
    // A row never continues onto the next page.
    Row* current = nullptr;
    for (const Line* line : body) {
      if (is_anchor(*line, columns)) {
        rows.push_back(Row{line, {}});
        // Taken afresh after each push_back, which may move the rows and leave an earlier pointer
        // dangling.
        current = &rows.back();
      } else if (current == nullptr) {
        // Reported for each such line, so one page can give this finding several times.
        findings.push_back(page_finding("text_before_first_row", line->page));
        continue;
      }
      for (const Word& word : line->words) {
        // A word left of the first column is dropped.
        if (const std::optional<ColumnName> column = column_of(word, columns)) current->cells[*column].push_back(&word);
      }
    }
  }

  Decimal credits = Decimal::from_int(0, 2);
  Decimal debits = Decimal::from_int(0, 2);
  std::vector<Record> records;
  // The index is the number of records so far, counting from 0; row_record adds to both sums
  // through its reference parameters.
  for (const Row& row : rows) records.push_back(row_record(row, static_cast<int>(records.size()), credits, debits));
  // Counted before the totals record joins the list, so "rows" leaves it out. With three rows,
  // they have indexes 0 to 2 and the totals 3; with none, no totals are added.
  const int row_count = static_cast<int>(records.size());
  if (row_count > 0) {
    records.push_back(Record{.index = row_count,
                             .page = 1,
                             .values = {},
                             .derived = {Derived{"credits_total", credits, "sum of CR rows", {"amount"}},
                                         Derived{"debits_total", debits, "sum of DR rows", {"amount"}}}});
  }

  // Nothing printed proves the rows, however cleanly they read.
  DocumentResult result{
      .document_ref = document_ref,
      .kind = KIND,
      .disposition = DocDisposition::kFailed,
      .reason = std::nullopt,
      .acquisition_mode = acquired.mode,
      .page_count = acquired.page_count,
      .records = std::move(records),
      .checks = {DocCheck{.check_id = "cra.controls", .status = CheckStatus::kNotRun, .reason = "no_printed_total"}},
      .findings = std::move(findings),
      .meta = {{"rows", std::to_string(row_count)}}};
  // Needs the finished result, whose checks it gathers; the kFailed set above holds only until
  // here.
  const DispositionResult decided = disposition(result.all_checks());
  result.disposition = decided.disposition;
  result.reason = decided.reason;
  return result;
}

}  // namespace cw::documents::cra
