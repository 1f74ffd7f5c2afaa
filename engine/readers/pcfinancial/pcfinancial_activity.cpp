// The "Account activity" table of one page, read geometrically: each row is anchored
// on its posting date and owns the words overlapping that date's box; loose figures
// are subtotals or findings. A charge is a credit to the card account, a payment a debit.
#include <algorithm>
#include <map>
#include <set>

#include "engine/core/regex.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/pcfinancial/internal/pcfinancial_card.h"
#include "engine/core/unicode.h"

namespace cw::pcfinancial_card {
namespace {

using reader_kit::ROW_DATE_UNREADABLE;

// Turns the words under one page's activity caption into rows, subtotal exclusions and findings,
// all appended to the caller's Reading. Control enters at activity, which takes the column edges
// from header, collects posting dates as anchors, gives words to anchors by vertical overlap and
// hands each anchor's words to row. A refused row comes back as a finding, so reading goes on with
// the next anchor. Figures that no anchor owns are settled last, against the exclusions already in
// the Reading, so steps that exclude words must run earlier. Heights grow upwards: y0 is a box's
// bottom edge and y1 its top.
const Regex& ONE_DATE() {
  static const Regex pattern(R"(^\d{2}/\d{2}$)");
  return pattern;
}

// A transaction date and a posting date run together in one word, such as 12/0314/03.
const Regex& TWO_DATES() {
  static const Regex pattern(R"(^\d{2}/\d{2}\d{2}/\d{2}$)");
  return pattern;
}

const Regex& DD_MM() {
  static const Regex pattern(R"((\d{2})/(\d{2}))");
  return pattern;
}

ReadFinding finding(std::string_view reason, int page, std::optional<std::string> detail = std::nullopt) {
  return ReadFinding{.reason = std::string(reason), .page = page, .detail = std::move(detail)};
}

bool near(double a, double b, double slack) { return std::abs(a - b) <= slack; }

}  // namespace

// Accepts only a line with exactly one "amount" word whose text up to that word's right edge is
// the whole caption. Words further right are ignored, so a side panel printed at the same height
// does not spoil the match. The two "dd/mm" captions must be separate words, since each gives the
// left edge of its column.
std::optional<Columns> header(const Line& line) {
  std::vector<const Word*> amounts;
  for (const Word& word : line) {
    if (lower(word) == "amount") amounts.push_back(&word);
  }
  if (amounts.size() != 1) return std::nullopt;
  const Word& amount = *amounts.front();
  Line left;
  for (const Word& word : line) {
    if (word.x1 <= amount.x1) left.push_back(word);
  }
  if (lower(left) != HEADER_LOWER) return std::nullopt;
  std::vector<const Word*> dates;
  for (const Word& word : left) {
    if (lower(word) == "dd/mm") dates.push_back(&word);
  }
  if (dates.size() != 2) return std::nullopt;
  return Columns{.trans_x0 = dates[0]->x0, .posting_x0 = dates[1]->x0, .amount_x1 = amount.x1};
}

// Two boxes share a row when their common height is at least half of the shorter box: heights of
// 10 and 8 need 4. A box without height never matches, because the limit is then 0.
bool overlaps(const Word& a, const Word& b) {
  const double overlap = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  const double limit = ROW_OVERLAP * std::min(a.y1 - a.y0, b.y1 - b.y0);
  return limit > 0 && overlap >= limit;
}

namespace {

// Below the caption line: wholly below its lowest bottom edge, or, for a box whose top
// reaches a little over that edge (the first engine's boxes stand out of their ink, and
// the first row is printed close under the captions), lying mostly below it and
// overlapping no caption word by the row rule.
bool below_caption(const Word& word, const Line& caption, double bottom) {
  if (word.y1 <= bottom) return true;
  // With the caption's bottom at 500, a box from 490 to 503 has its middle at 496.5 and goes on to
  // the overlap test. Against a caption word from 500 to 510 it shares 3 of the 5 needed, so it
  // counts as below.
  if (word.mid_y() >= bottom) return false;
  return std::none_of(caption.begin(), caption.end(), [&word](const Word& printed) { return overlaps(word, printed); });
}

}  // namespace

// The checks run in a fixed order and the first to fail gives the row's single finding. The words
// must come sorted from left to right, because the description is joined in the order given; the
// anchor may be among them and is skipped by its id.
std::variant<ReadRow, ReadFinding> row(int page, const Word& anchor, const std::vector<Word>& words,
                                       const Columns& columns, const ReadIdentity& identity) {
  const std::string anchor_lower = lower(anchor);
  const bool both = TWO_DATES().fullmatch(anchor_lower).has_value();
  std::vector<Word> trans;
  std::vector<Word> amounts;
  std::vector<Word> description;
  for (const Word& word : words) {
    if (word.word_id == anchor.word_id) continue;
    if (!both && near(word.x0, columns.trans_x0, COLUMN_SLACK)) {
      trans.push_back(word);
    } else if (is_money_shaped(word.text) && near(word.x1, columns.amount_x1, AMOUNT_SLACK)) {
      amounts.push_back(word);
    } else {
      description.push_back(word);
    }
  }
  if (!both && (trans.size() != 1 || !ONE_DATE().fullmatch(lower(trans.front())))) {
    return finding(ROW_DATE_UNREADABLE, page);
  }
  // A money-shaped word away from the amount edge has landed in the description. The row is then
  // refused, as it would hold a second figure.
  const bool figure_in_description = std::any_of(description.begin(), description.end(),
                                                 [](const Word& word) { return is_money_shaped(word.text); });
  if (amounts.size() != 1 || figure_in_description) return finding(ROW_FIGURE_UNREADABLE, page, "amount");
  if (description.empty()) return finding(AMBIGUOUS_ROW, page, "no_description");
  // From a joined anchor 12/0314/03 this takes the last pair, 14 March, as the posting date; the
  // search further down takes the first pair, 12 March, as the transaction date.
  const std::optional<PrintedDate> posting = printed_posting_date(anchor.text);
  if (!posting || !identity.period_start || !identity.period_end) return finding(ROW_DATE_UNREADABLE, page);
  const auto [placed, reason] = date_in_period(posting->month, posting->day, identity.period_start->value(),
                                               identity.period_end->value());
  if (!placed) return finding(reason, page);
  const std::optional<Match> transaction = DD_MM().search(both ? anchor_lower : lower(trans.front()));
  // The transaction date is only tested for being a real day in the year the period ends, so 31/04
  // refuses the row. The row's date is the posting date; the transaction date survives only
  // through its word.
  const int year = static_cast<int>(identity.period_end->value().year());
  if (!transaction || !make_date(year, static_cast<unsigned>(digits_value(transaction->str(2))),
                                 static_cast<unsigned>(digits_value(transaction->str(1))))) {
    return finding(ROW_DATE_UNREADABLE, page, "transaction_date");
  }
  const Word& amount = amounts.front();
  // The amount word is read twice: the magnitude is what the row stores, and the signed reading
  // only decides the side. A zero refuses the row, so exactly one of debit and credit is filled.
  std::optional<MoneyValue> magnitude = money_value(amount, MONEY_SPACED_SYMBOL_MAGNITUDE);
  const std::optional<MoneyValue> signed_figure = money_value(amount, MONEY_SPACED_SYMBOL);
  if (!magnitude || !signed_figure || magnitude->value() == Decimal::from_parts(0, 2)) {
    return finding(ROW_FIGURE_UNREADABLE, page, "grammar");
  }
  const bool payment = signed_figure->value() < Decimal::from_parts(0, 2);
  std::vector<std::string> texts;
  for (const Word& word : description) texts.push_back(word.text);
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : " ") + text;
  std::vector<Word> used = {anchor};
  used.insert(used.end(), trans.begin(), trans.end());
  used.insert(used.end(), description.begin(), description.end());
  used.push_back(amount);
  return ReadRow::make(ReadRowFields{
      .page = page,
      .date = DateValue::make({.value = *placed, .words = {anchor}, .rule = std::string(DATE_RULE)}),
      .description = TextValue::make({.value = norm(joined), .words = description, .rule = std::string(TEXT_RULE)}),
      .debit = payment ? magnitude : std::nullopt,
      .credit = payment ? std::nullopt : magnitude,
      .words = std::move(used),
  });
}

void activity(const PageWords& page, const ReadIdentity& identity, Reading& reading) {
  const std::vector<Line> lines = rows_by_y(page.words, LINE_TOLERANCE);
  std::optional<Columns> columns;
  const Line* caption = nullptr;
  for (const Line& line : lines) {
    columns = header(line);
    if (columns) {
      caption = &line;
      break;
    }
  }
  if (!columns) return;
  // The page counts as a transaction page once its caption is found, even if no row can be read
  // from it.
  if (std::find(reading.transaction_pages.begin(), reading.transaction_pages.end(), page.number) ==
      reading.transaction_pages.end()) {
    reading.transaction_pages.push_back(page.number);
  }
  double bottom = caption->front().y0;
  for (const Word& word : *caption) bottom = std::min(bottom, word.y0);
  std::vector<Word> table;
  for (const Word& word : page.words) {
    if (word.x0 < columns->amount_x1 + AMOUNT_SLACK && below_caption(word, *caption, bottom)) table.push_back(word);
  }
  std::vector<Word> anchors;
  for (const Word& word : table) {
    const std::string text = lower(word);
    // A lone date is an anchor only in the posting column. A row whose posting date was not read
    // has no anchor, and its figure is left to the check of loose lines below.
    if ((near(word.x0, columns->posting_x0, COLUMN_SLACK) && ONE_DATE().fullmatch(text)) ||
        (near(word.x0, columns->trans_x0, COLUMN_SLACK) && TWO_DATES().fullmatch(text))) {
      anchors.push_back(word);
    }
  }
  std::stable_sort(anchors.begin(), anchors.end(), [](const Word& a, const Word& b) { return a.mid_y() > b.mid_y(); });
  // Keyed by the very word: its id, never its text or box.
  std::map<SharedText, int> owner;
  for (const Word& word : table) {
    std::vector<int> hits;
    for (std::size_t k = 0; k < anchors.size(); ++k) {
      if (overlaps(word, anchors[k])) hits.push_back(static_cast<int>(k));
    }
    if (hits.size() == 1) owner[word.word_id] = hits.front();
    // -1 marks a word that overlaps several anchors. It goes to no row, yet its entry keeps it out
    // of the loose words; one finding per page reports all such words.
    if (hits.size() > 1) owner[word.word_id] = -1;
  }
  for (std::size_t k = 0; k < anchors.size(); ++k) {
    std::vector<Word> owned;
    for (const Word& word : table) {
      const auto found = owner.find(word.word_id);
      if (found != owner.end() && found->second == static_cast<int>(k)) owned.push_back(word);
    }
    std::stable_sort(owned.begin(), owned.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
    std::variant<ReadRow, ReadFinding> result = row(page.number, anchors[k], owned, *columns, identity);
    if (ReadRow* read_row = std::get_if<ReadRow>(&result)) {
      reading.rows.push_back(std::move(*read_row));
    } else {
      reading.findings.push_back(std::get<ReadFinding>(std::move(result)));
    }
  }
  if (std::any_of(owner.begin(), owner.end(), [](const auto& entry) { return entry.second == -1; })) {
    reading.findings.push_back(finding(AMBIGUOUS_ROW, page.number, "two_rows"));
  }
  std::set<SharedText> excluded;
  // Exclusions matter only for words without an owner: a word overlapping an anchor stays with its
  // row even if it is listed here.
  for (const auto& [word, rule] : reading.excluded) excluded.insert(word.word_id);
  std::vector<Word> loose;
  for (const Word& word : table) {
    if (!owner.count(word.word_id) && !excluded.count(word.word_id)) loose.push_back(word);
  }
  for (const Line& line : rows_by_y(loose, LINE_TOLERANCE)) {
    std::vector<Word> figures;
    std::vector<Word> text;
    for (const Word& word : line) (is_money_shaped(word.text) ? figures : text).push_back(word);
    if (figures.empty()) continue;
    // A subtotal needs a single figure at the amount edge and a first text word containing
    // "total", which takes in "Subtotal" too. Other loose lines with a figure become findings,
    // while lines of text alone are passed over.
    if (figures.size() == 1 && !text.empty() && lower(text.front()).find("total") != std::string::npos &&
        near(figures.front().x1, columns->amount_x1, AMOUNT_SLACK)) {
      reading.excluded.emplace_back(figures.front(), std::string(EXCLUDE_SUBTOTAL));
    } else {
      reading.findings.push_back(finding(UNREADABLE_LINE, page.number));
    }
  }
}

}  // namespace cw::pcfinancial_card
