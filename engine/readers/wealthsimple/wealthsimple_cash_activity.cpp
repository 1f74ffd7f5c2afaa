// The Cash statement's Activity table: the caption line and its column edges, the ISO
// dates, and one page's rows with the description lines that run on below them.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/regex.h"
#include "engine/readers/kit/compact_search.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/wealthsimple/internal/wealthsimple_cash.h"

namespace cw::wealthsimple_cash {
namespace {

// Reads one page's table into rows. header turns the caption line into column edges, zones_of
// sorts the words of each later line by those edges, and read_page accepts a line as a row, joins
// it to the row above or records a finding. The after_row flag in CashReading carries the link
// between a row and its description lines, and is cleared at the start of every page.
const Regex& HEADER() {
  static const Regex pattern(R"(^DATEPOSTEDDATEDESCRIPTION(AMOUNT\([$S]?CAD\))(BALANCE\([$S]?CAD\))$)");
  return pattern;
}
// Checks the shape only: "2024-13-05" matches here and is left for iso to refuse.
const Regex& ISO_DATE() {
  static const Regex pattern(R"(^(\d{4})-(\d{2})-(\d{2})$)");
  return pattern;
}

std::string joined(const std::vector<Word>& words) { return norm(line_text(words, " ")); }

// A partition of one line: every word lands in exactly one list, in line order.
struct Zones {
  std::vector<Word> dates;
  std::vector<Word> description;
  std::vector<Word> figures;
};

// Each word by its right edge: the dates left of the description caption, the figures
// right of where the amount column begins, the description between.
Zones zones_of(const Line& line, const Columns& columns) {
  Zones out;
  for (const Word& word : line) {
    if (word.x1 <= columns.description_x0 - DATE_ZONE_MARGIN) {
      out.dates.push_back(word);
    } else if (word.x1 <= columns.amount_zone_x0) {
      out.description.push_back(word);
    } else {
      out.figures.push_back(word);
    }
  }
  return out;
}

// Tells whether the split cannot be relied on. With the amount zone starting at 395, a word from
// 380 to 410 is sorted as a figure by its right edge but begins among the description. A
// money-shaped word among the dates or in the description also counts, so a figure is not silently
// taken as text.
bool between_zones(const Zones& zones, const Columns& columns) {
  const auto money = [](const Word& word) { return is_money_shaped(word.text); };
  return std::any_of(zones.figures.begin(), zones.figures.end(),
                     [&](const Word& word) { return word.x0 < columns.amount_zone_x0; }) ||
         std::any_of(zones.dates.begin(), zones.dates.end(), money) ||
         std::any_of(zones.description.begin(), zones.description.end(), money);
}

}  // namespace

// The last two captions are located by the text actually matched, because the currency sign may
// read as "$", as "S" or be absent. When any caption cannot be located or shares a box, the line
// is no header and read_page tries the next one.
std::optional<Columns> header(const Line& line) {
  const std::optional<Match> found = HEADER().fullmatch(compact_text(line));
  if (!found) return std::nullopt;
  const std::vector<std::vector<Word>> spans = {
      reader_kit::span(line, "POSTEDDATE"), reader_kit::span(line, "DESCRIPTION"),
      reader_kit::span(line, found->str(1)), reader_kit::span(line, found->str(2))};
  std::set<SharedText> seen;
  for (const std::vector<Word>& words : spans) {
    if (words.empty()) return std::nullopt;
    for (const Word& word : words) {
      // One box holding the end of one caption and the start of the next.
      if (!seen.insert(word.word_id).second) return std::nullopt;
    }
  }
  return Columns{.posted_x0 = spans[0].front().x0,
                 .description_x0 = spans[1].front().x0,
                 .amount_zone_x0 = spans[2].front().x0 - AMOUNT_ZONE_LEAD,
                 .amount_x1 = spans[2].back().x1,
                 .balance_x1 = spans[3].back().x1};
}

std::optional<Date> iso(const std::vector<Word>& words) {
  const std::optional<Match> found = ISO_DATE().fullmatch(compact_text(words));
  if (!found) return std::nullopt;
  const std::optional<int> year = reader_kit::digits_int(found->str(1));
  const std::optional<int> month = reader_kit::digits_int(found->str(2));
  const std::optional<int> day = reader_kit::digits_int(found->str(3));
  if (!year || !month || !day || *month < 1 || *day < 1) return std::nullopt;
  return make_date(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
}

void read_page(int page, const std::vector<Line>& lines, CashReading& reading) {
  reader_kit::Reading& gathered = reading.reading;
  std::size_t at = 0;
  std::optional<Columns> columns;
  // The increment runs once more after the match, so at already points to the line below the
  // caption.
  for (; at < lines.size() && !columns; ++at) columns = header(lines[at]);
  // A description never runs on from one page onto the next.
  reading.after_row = false;
  if (!columns) return;
  gathered.transaction_pages.push_back(page);
  double previous_y = lines[at - 1].front().y0;
  for (; at < lines.size(); ++at) {
    const Line& line = lines[at];
    // The drop is measured from the previous line, accepted or not: from 500 to 450 goes on, from
    // 500 to 430 ends the table. Lines after the end are left without a finding.
    if (previous_y - line.front().y0 > TABLE_GAP || page_of({line})) return;
    previous_y = line.front().y0;
    const Zones zones = zones_of(line, *columns);
    if (between_zones(zones, *columns)) {
      gathered.record_finding(ROW_FIGURE_UNREADABLE, page, std::string(WORD_BETWEEN_ZONES));
      // Keeps description lines below a refused line from being joined to an earlier, unrelated
      // row.
      reading.after_row = false;
      continue;
    }
    if (zones.dates.empty() && zones.figures.empty()) {
      if (!zones.description.empty() && reading.after_row && !gathered.rows.empty()) {
        // after_row stays set, so several description lines in succession join the same row.
        gathered.continue_last_row(line, joined(line), TEXT_RULE);
      } else {
        gathered.record_finding(UNREADABLE_LINE, page);
      }
      continue;
    }
    reading.after_row = false;
    std::vector<Word> occurred;
    std::vector<Word> posted;
    // Here the left edge decides: with the posted caption at 120, a word starting before 115 is
    // the first date.
    for (const Word& word : zones.dates) (word.x0 < columns->posted_x0 - POSTED_MARGIN ? occurred : posted).push_back(word);
    std::vector<Word> amount;
    std::vector<Word> balance;
    for (const Word& word : zones.figures) {
      // Figures are matched by right edge: for a caption ending at 480, one ending at 487 fits and
      // one ending at 495 does not.
      if (std::abs(word.x1 - columns->amount_x1) <= COLUMN_SLACK) amount.push_back(word);
      if (std::abs(word.x1 - columns->balance_x1) <= COLUMN_SLACK) balance.push_back(word);
    }
    // The count of two figures also catches a stray one that fits neither column and would
    // otherwise go unnoticed.
    if (amount.size() != 1 || balance.size() != 1 || zones.figures.size() != 2 || posted.size() != 1 ||
        occurred.size() != 1 || zones.description.empty()) {
      gathered.record_finding(AMBIGUOUS_ROW, page);
      continue;
    }
    const std::optional<Date> posted_date = iso(posted);
    // The first date must be readable too, though the row is dated by the posted one.
    if (!posted_date || !iso(occurred)) {
      gathered.record_finding(reader_kit::ROW_DATE_UNREADABLE, page);
      continue;
    }
    const std::optional<MoneyValue> figure = money_value(amount.front(), MONEY_SPACED_SYMBOL_MAGNITUDE);
    const std::optional<MoneyValue> printed_balance = money_value(balance.front(), MONEY_SPACED_SYMBOL);
    // A zero amount is refused like an unreadable one.
    if (!figure || figure->value().is_zero() || !printed_balance) {
      gathered.record_finding(ROW_FIGURE_UNREADABLE, page, std::string(GRAMMAR));
      continue;
    }
    // Money out prints a minus before its dollar sign; money in prints none.
    const bool debit = norm(amount.front().text).starts_with("-");
    // Exactly one side is filled: "-$25.00" goes to debit, "$25.00" to credit.
    gathered.rows.push_back(ReadRow::make(
        {.page = page,
         .date = DateValue::make({.value = *posted_date, .words = posted, .rule = std::string(DATE_RULE)}),
         .description = TextValue::make(
             {.value = joined(zones.description), .words = zones.description, .rule = std::string(TEXT_RULE)}),
         .debit = debit ? figure : std::nullopt,
         .credit = debit ? std::nullopt : figure,
         .balance = printed_balance,
         .words = line}));
    // Set only once the row is stored; every refusal above leaves it false.
    reading.after_row = true;
  }
}

}  // namespace cw::wealthsimple_cash
