// One page of the activity table. Each row stands on its date line; a description
// may wrap onto lines above and below it, each of which joins the nearest date line
// within the row band. Words are sorted into date, description and amount zones off
// the page's header, and a figure into its column by its right edge. A line or row
// that does not read cleanly is one finding and is left out.
#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"
#include "engine/readers/dates.h"
#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/columns.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/reading.h"

namespace cw::eqbank_account {
namespace {

// The last value marks a word that starts in the description zone and runs past the left edge of
// the amount zone, so it belongs to neither.
enum class Zone { date, description, amount, none };

// How far left of the description caption a word must start to stand in the date zone.
inline constexpr double DATE_ZONE_MARGIN = 2.0;

// The minus may stand off by one space, the dollar sign is required and so are two decimals: "-
// $25.00" and "-$25.00" fit, "25.00" does not.
const Regex& FIGURE() {
  static const Regex pattern(R"(^(- ?)?\$[\d,]*\d\.\d\d$)");
  return pattern;
}

// The month names come from MONTHS_TITLE, the same table row_date() looks the matched name up in,
// so a match is sure to have a month number.
const Regex& ROW_DATE() {
  static const Regex pattern = [] {
    std::string months;
    for (const auto& [name, number] : MONTHS_TITLE.entries) months += (months.empty() ? "" : "|") + std::string(name);
    return Regex("^(" + months + R"() (\d{1,2})$)");
  }();
  return pattern;
}

// The tests run in order. With the description at 100 and amounts from 280, a word starting at 97
// is a date, one from 99 to 270 description, one starting at 280 an amount, and one from 200 to
// 290 none.
Zone zone_of(const Word& word, const Columns& columns) {
  if (word.x0 < columns.description_x0 - DATE_ZONE_MARGIN) return Zone::date;
  if (word.x0 >= columns.amount_zone_x0) return Zone::amount;
  if (word.x1 <= columns.amount_zone_x0) return Zone::description;
  return Zone::none;
}

// Any word in the date zone makes the line an anchor, even if it is no date. Such a row is then
// refused with a finding, not merged into a neighbour's description.
bool is_anchor(const Line& line, const Columns& columns) {
  return std::any_of(line.begin(), line.end(), [&](const Word& word) { return zone_of(word, columns) == Zone::date; });
}

bool any_money_shaped(const std::vector<Word>& words) {
  return std::any_of(words.begin(), words.end(), [](const Word& word) { return is_money_shaped(word.text); });
}

// Lines are held as indices into the page's table, which must not change while rows are in use.
struct Row {
  std::size_t anchor;
  // Assigned lines, in table order.
  std::vector<std::size_t> others = {};
};

// The row's lines top of the page first; at equal heights the date line, then the
// others in table order.
std::vector<const Line*> row_lines(const Row& row, const std::vector<Line>& table) {
  // The date line goes in first, and the stable sort keeps it first among lines of equal height.
  std::vector<const Line*> lines = {&table[row.anchor]};
  for (std::size_t index : row.others) lines.push_back(&table[index]);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line* a, const Line* b) { return a->front().mid_y() > b->front().mid_y(); });
  return lines;
}

// Turns one row's lines into a ReadRow or into a single finding. It holds references to the
// calibration, the period and the findings list, so it must not outlive the read_table() call that
// makes it.
class RowReader {
 public:
  RowReader(int page, const Columns& columns, const std::optional<Date>& start, const std::optional<Date>& end,
            std::vector<ReadFinding>& findings)
      : page_(page), columns_(columns), start_(start), end_(end), findings_(findings) {}

  // The checks run from layout to content, and later steps rely on earlier ones: the counts must
  // hold before the placed figures are dereferenced. The anchor must be the very object that lines
  // points to, not a copy, since it is recognised by address.
  std::optional<ReadRow> read(const Line& anchor, const std::vector<const Line*>& lines) {
    std::vector<const Word*> dates;
    std::vector<const Word*> figures;
    std::vector<Word> description;
    std::vector<Word> words;
    std::string text;
    std::size_t total = 0;
    for (const Line* line : lines) {
      std::vector<std::string> line_texts;
      for (const Word& word : *line) {
        ++total;
        words.push_back(word);
        const Zone zone = zone_of(word, columns_);
        if (zone == Zone::description) {
          description.push_back(word);
          line_texts.push_back(word.text);
        }
        // Only the date line may supply the date and figures. An amount word on a wrapped line is
        // counted in total but goes into no list, so the count check after the loop refuses the
        // row.
        if (line != &anchor) continue;
        if (zone == Zone::date) dates.push_back(&word);
        if (zone == Zone::amount) figures.push_back(&word);
      }
      if (line_texts.empty()) continue;
      std::string joined;
      for (const std::string& part : line_texts) joined += (joined.empty() ? "" : " ") + part;
      // Words of a line are joined by spaces and lines by the continuation joiner, top of the page
      // first, so the text follows the printed order.
      text += (text.empty() ? "" : std::string(reader_kit::CONTINUATION_JOINER)) + norm(joined);
    }
    // Each word must have landed in one list. With seven words counted and six sorted, one stood
    // between zones or in the amount zone of a wrapped line, and the row is refused.
    if (dates.size() + figures.size() + description.size() < total)
      return refuse(ROW_FIGURE_UNREADABLE, WORD_BETWEEN_ZONES);
    // More than one word is the only case to refuse: an anchor has at least one date word by
    // definition, which is why dates.front() is valid further down.
    if (dates.size() > 1) return refuse(reader_kit::ROW_DATE_UNREADABLE, DATE_COLUMN_SPLIT);
    for (const Word* figure : figures) {
      if (!FIGURE().fullmatch(norm(figure->text))) return refuse(ROW_FIGURE_UNREADABLE, NOT_A_WHOLE_FIGURE);
    }

    // The order fixes the indices used below: 0 withdrawals, 1 deposits, 2 balance.
    const std::vector<reader_kit::Column> columns = {{"withdrawals", 0.0, columns_.out_x1},
                                                     {"deposits", 0.0, columns_.in_x1},
                                                     {"balance", 0.0, columns_.balance_x1}};
    std::vector<const Word*> placed[3];
    for (const Word* figure : figures) {
      // A figure two columns claim is placed in neither, and the counts below no longer add up.
      if (const auto column = reader_kit::place_by_right_edge(*figure, columns, COLUMN_SLACK)) {
        placed[*column].push_back(figure);
      }
    }
    const std::size_t placed_count = placed[0].size() + placed[1].size() + placed[2].size();
    // A row needs one withdrawal or deposit, one balance and no figure left unplaced. Figures in
    // both movement columns make the sum 2, and a balance alone makes it 0; both are refused. A
    // money-shaped word in the description also refuses the row, as it could be a figure out of
    // its column.
    if (any_money_shaped(description) || placed[0].size() + placed[1].size() != 1 || placed[2].size() != 1 ||
        placed_count != figures.size())
      return refuse(AMBIGUOUS_ROW);

    const std::optional<Date> date = row_date(*dates.front(), start_, end_);
    if (!date) return refuse(reader_kit::ROW_DATE_UNREADABLE);
    if (description.empty()) return refuse(ROW_DESCRIPTION_MISSING);

    const bool debit = !placed[0].empty();
    const Word& figure = debit ? *placed[0].front() : *placed[1].front();
    // The magnitude rule drops the sign because the column gives the side; the balance keeps its
    // own, so "-$5.00" stays negative.
    const std::optional<MoneyValue> amount = money_value(figure, MONEY_MAGNITUDE);
    const std::optional<MoneyValue> balance = money_value(*placed[2].front(), MONEY_SIGNED_SUFFIX);
    // The printed sign must agree with the column: "- $25.00" under Withdrawals is a debit of
    // 25.00, while "$25.00" there or "-$25.00" under Deposits is refused.
    if (!amount || !balance || norm(figure.text).starts_with('-') != debit) return refuse(ROW_FIGURE_UNREADABLE);

    // Exactly one of debit and credit is set. The date and figure pointers lead into the page's
    // table, so moving the word lists here does not disturb them.
    return ReadRow::make({
        .page = page_,
        .date = DateValue::make({.value = *date, .words = {*dates.front()}, .rule = std::string(DATE_RULE)}),
        .description = TextValue::make(
            {.value = std::move(text), .words = std::move(description), .rule = std::string(TEXT_AS_PRINTED)}),
        .debit = debit ? amount : std::nullopt,
        .credit = debit ? std::nullopt : amount,
        .balance = balance,
        .words = std::move(words),
    });
  }

 private:
  // Records the one finding for a refused row and returns the empty result, so a caller can refuse
  // in a single return.
  std::nullopt_t refuse(std::string_view reason, std::optional<std::string_view> detail = std::nullopt) {
    findings_.push_back(ReadFinding{.reason = std::string(reason),
                                    .page = page_,
                                    .detail = detail ? std::optional<std::string>(std::string(*detail)) : std::nullopt});
    return std::nullopt;
  }

  int page_;
  const Columns& columns_;
  const std::optional<Date>& start_;
  const std::optional<Date>& end_;
  std::vector<ReadFinding>& findings_;
};

}  // namespace

// The month needs no check because the pattern admits only names from the table. A day that none
// of the tried years has, such as "Feb 31", gives none.
std::optional<Date> row_date(const Word& word, const std::optional<Date>& start, const std::optional<Date>& end) {
  const auto found = ROW_DATE().fullmatch(norm(word.text));
  if (!found || !start || !end) return std::nullopt;
  const std::optional<int> month = MONTHS_TITLE.find(found->str(1));
  // At most two digits, of any script.
  return nearest(*month, digits_value(found->str(2)), *start, *end);
}

// Anchors are collected in a first pass because a wrapped line may belong to a row further down.
// Once that pass ends rows no longer grows, so the pointer to the nearest row stays valid.
std::vector<ReadRow> read_table(int page, const Columns& columns, const std::vector<Line>& table,
                                const std::optional<Date>& start, const std::optional<Date>& end,
                                std::vector<ReadFinding>& findings) {
  std::vector<Row> rows;
  for (std::size_t index = 0; index < table.size(); ++index) {
    if (is_anchor(table[index], columns)) rows.push_back(Row{.anchor = index});
  }
  for (std::size_t index = 0; index < table.size(); ++index) {
    const Line& line = table[index];
    if (is_anchor(line, columns)) continue;
    const double y = line.front().mid_y();
    Row* nearest_row = nullptr;
    double distance = 0.0;
    for (Row& row : rows) {
      // With anchors at 400 and 380, a line at 385 joins the lower one, a line at 390 is 10 from
      // both and joins the upper, and a line at 365 is 15 away, beyond the band of 12, and joins
      // none.
      const double gap = std::fabs(table[row.anchor].front().mid_y() - y);
      // Of two anchors equally near, the one higher on the page.
      if (!nearest_row || gap < distance ||
          (gap == distance && table[row.anchor].front().mid_y() > table[nearest_row->anchor].front().mid_y())) {
        nearest_row = &row;
        distance = gap;
      }
    }
    // The line alone is dropped, with one finding; the row it stood near is still read without it.
    // On a page with no anchor each line ends here.
    if (!nearest_row || distance > ROW_BAND || any_money_shaped(line)) {
      findings.push_back(ReadFinding{.reason = std::string(UNREADABLE_LINE), .page = page});
      continue;
    }
    nearest_row->others.push_back(index);
  }
  RowReader reader(page, columns, start, end, findings);
  std::vector<ReadRow> result;
  for (const Row& row : rows) {
    // A refused row has already recorded its finding, so it is simply absent from the result.
    if (auto read = reader.read(table[row.anchor], row_lines(row, table))) result.push_back(std::move(*read));
  }
  return result;
}

}  // namespace cw::eqbank_account
