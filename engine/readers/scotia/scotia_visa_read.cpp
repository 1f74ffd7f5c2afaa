// The whole input as one statement: each line cut at the panel edge, panel parts to
// the summary and panel readers, table parts to the row reader, figures above the
// table and in the interest-charges block set apart by name, and the rows of a card
// whose signs the words do not show refused whole.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/reading.h"
#include "engine/readers/scotia/internal/scotia_visa.h"

namespace cw::scotia_visa {
namespace {

// A transaction page grouped by columns: the table side's lines and the panel side's
// apart, then merged top first.
Lines by_columns(const PageWords& page, double edge, double tolerance) {
  std::vector<Word> left;
  std::vector<Word> right;
  // The same test as the cut in read, so a line built here falls wholly on one side of the edge
  // there.
  for (const Word& word : page.words) (word.x0 < edge ? left : right).push_back(word);
  Lines lines = lines_of(left, tolerance);
  Lines panel = lines_of(right, tolerance);
  lines.insert(lines.end(), panel.begin(), panel.end());
  // Heights grow upwards, so the larger middle comes first. The first word stands for its line,
  // and on equal height the left line, the table's, goes ahead of the panel's.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    const double a_mid = (a.front().y0 + a.front().y1) / 2;
    const double b_mid = (b.front().y0 + b.front().y1) / 2;
    if (a_mid != b_mid) return a_mid > b_mid;
    return a.front().x0 < b.front().x0;
  });
  return lines;
}

struct PageRead {
  const PageWords& page;
  const std::optional<Table>& table;
  // Null when the page has no caption line. It is followed only after the table is known to exist,
  // and a table is built only from a header.
  const Line* header;
  double edge;
  // Carried from part to part down one page; a new PageRead for the next page starts with it off.
  bool interest_block = false;
};

// Sends one side of a line to the reader that fits it. The order of the tests decides: interest
// heading, no figures, panel, above the table, interest block, and only then a table row.
void read_part(const Line& part, PageRead& on, const ReadIdentity& identity, const SummaryTable& summary,
               reader_kit::Reading& reading, State& state) {
  const std::string text = line_text(part);
  std::vector<Word> figures;
  for (const Word& word : part) {
    if (is_money_shaped(word.text)) figures.push_back(word);
  }
  if (INTEREST_BLOCK().match(text)) {
    on.interest_block = true;
    return;
  }
  if (figures.empty()) {
    on.interest_block = false;
    return;
  }
  const int page = on.page.number;
  // Without a table there is no row to read, so the part goes to the summary and panel readers
  // whatever its position. The summary is tried first and only on page 1; what it does not
  // recognise falls to panel_line.
  if (!on.table || part.front().x0 >= on.edge) {
    if (page == 1 && summary_line(part, summary, reading.controls, reading.excluded, reading.findings)) return;
    panel_line(part, figures, page, reading.excluded, reading.findings);
    return;
  }
  // At or above the caption line, with one unit of play: with the header at 500, a part at 499.2
  // still counts as above and one at 488 goes on to the row reader.
  if (part.front().y0 >= on.header->front().y0 - 1.0) {
    if (REWARDS_LINE().match(text)) {
      reading.exclude(figures, EXCLUDE_REWARDS);
    } else {
      reading.record_finding(FIGURE_ABOVE_TABLE, page);
    }
    return;
  }
  const bool dated =
      std::any_of(part.begin(), part.end(), [](const Word& word) { return ROW_DATE().match(word.text).has_value(); });
  // A dated line or a sub-total ends the interest block even when no line without figures came
  // between, so the rows after it are read as rows.
  if (on.interest_block && !dated && !SUBTOTAL().match(text)) {
    reading.exclude(figures, EXCLUDE_INTEREST_DETAIL);
    return;
  }
  on.interest_block = false;
  const std::optional<Date> start =
      identity.period_start ? std::optional<Date>(identity.period_start->value()) : std::nullopt;
  const std::optional<Date> end = identity.period_end ? std::optional<Date>(identity.period_end->value()) : std::nullopt;
  row(part, figures, *on.table, page, start, end, state, reading.excluded, reading.findings);
}

}  // namespace

std::vector<ParsedStatement> read(const WordDocument& document, double tolerance, const SummaryTable& summary) {
  // Read before the table, because the rows need the statement period to complete their dates.
  ReadIdentity printed = identity(document, tolerance);
  reader_kit::Reading reading;
  State state;
  std::vector<int> pages;
  for (const PageWords& page : document.pages) {
    pages.push_back(page.number);
    Lines lines = lines_of(page.words, tolerance);
    const auto found = std::find_if(lines.begin(), lines.end(), [](const Line& line) {
      return std::any_of(line.begin(), line.end(), [](const Word& word) { return word.text == "AMOUNT($)"; });
    });
    std::optional<Line> header;
    if (found != lines.end()) header = *found;
    const std::optional<Table> table = header ? table_of(*header) : std::nullopt;
    // PANEL_GAP is measured from the right end of the amount caption. With no table the edge is 0.
    const double edge = table ? table->amount_x1 + PANEL_GAP : 0.0;
    if (table) {
      reading.transaction_pages.push_back(page.number);
      // Recognised words wander in height: the panel's lines and the table's are grouped apart.
      if (tolerance != LINE_TOLERANCE) lines = by_columns(page, edge, tolerance);
    }
    PageRead on{.page = page, .table = table, .header = header ? &*header : nullptr, .edge = edge};
    for (const Line& line : lines) {
      Line table_part;
      Line panel_part;
      for (const Word& word : line) (word.x0 < edge ? table_part : panel_part).push_back(word);
      // The table side goes first, and both sides share the page's interest flag.
      if (!table_part.empty()) read_part(table_part, on, printed, summary, reading, state);
      if (!panel_part.empty()) read_part(panel_part, on, printed, summary, reading, state);
    }
    // Runs once the page's rows are all in the state, since a description line is attached to the
    // nearest row above it.
    if (table) wraps(lines, *header, *table, state, page.number);
  }

  if (std::any_of(state.cards.begin(), state.cards.end(),
                  [](const Card& card) { return card.rows > 0 && !card.credits_read; })) {
    reading.record_finding(CARD_CREDITS_SUBTOTAL_NOT_READ);
  }
  std::vector<bool> signless(state.cards.size(), false);
  std::size_t signless_count = 0;
  for (std::size_t index = 0; index < state.cards.size(); ++index) {
    const Card& card = state.cards[index];
    // A card whose credits sub-total is not zero must have at least one row with a minus. With a
    // sub-total of 250.00 and four rows, none signed, the side of all four is in doubt, so all
    // four are set apart. A zero or unread sub-total does not trigger this.
    signless[index] = card.credit_subtotal && !card.credit_subtotal->is_zero() && card.signed_rows == 0;
    if (signless[index]) ++signless_count;
  }
  if (signless_count > 0) {
    reading.record_finding(ROW_SIGN_NOT_IN_TEXT_LAYER, std::nullopt, "cards=" + std::to_string(signless_count));
  }
  for (std::size_t index = 0; index < state.rows.size(); ++index) {
    // card_of runs parallel to rows: entry i is the card that row i was counted under.
    if (signless[state.card_of[index]]) {
      reading.exclude(state.rows[index].words(), EXCLUDE_SIDE_UNREADABLE);
    } else {
      reading.rows.push_back(state.rows[index]);
    }
  }
  // By page, then top first. Wrapped lines append their words at the end, so the first word is
  // still the row's own and gives its height.
  std::stable_sort(reading.rows.begin(), reading.rows.end(), [](const ReadRow& a, const ReadRow& b) {
    if (a.page() != b.page()) return a.page() < b.page();
    return a.words().front().y0 > b.words().front().y0;
  });
  if (reading.transaction_pages.empty()) reading.record_finding(NO_TRANSACTION_PAGE);
  std::vector<ParsedStatement> statements;
  // One statement is returned even when no row was read. Freezing consumes the reading and the
  // identity, so it comes last.
  statements.push_back(std::move(reading).freeze(std::move(printed), std::move(pages)));
  return statements;
}

}  // namespace cw::scotia_visa
