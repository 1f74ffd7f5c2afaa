// The transaction table: columns from the caption line, one row per line with its
// posting date and a side printed as a trailing minus, per-card tallies closed by the
// sub-total lines, and description lines joined to the row above them.
#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/ocr_words.h"
#include "engine/readers/scotia/internal/scotia_visa.h"

namespace cw::scotia_visa {
namespace {

// Recognition drops the blank after a point ("TRANS.DATE" for "TRANS. DATE"), and in
// lighter print the one inside "POST DATE" ("POSTDATE").
bool ends_in_date(std::string_view text) {
  const std::vector<std::string> parts = split_whitespace(text);
  if (parts.empty()) return false;
  const std::string_view last = parts.back();
  if (last == "POSTDATE") return true;
  // "TRANS.DATE" is one piece, so only what follows its last point is compared; "POST DATE" splits
  // at the blank and ends in "DATE" by itself.
  const std::size_t point = last.rfind('.');
  return (point == std::string_view::npos ? last : last.substr(point + 1)) == "DATE";
}

// The first engine reads neighbouring captions as one box ("REF.# TRANS.DATE POST DATE
// DETAILS"): each caption is its own word again, a lone "DATE" kept with the word before
// it in the box, so every column's edge is its own caption's.
Line caption_words(const Line& header) {
  Line captions;
  for (const Word& box : header) {
    const std::vector<Word> pieces = reader_kit::split_at_blanks(box);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
      // The index test guarantees that a caption from the same box was already added. A "DATE"
      // that opens a box stays a word of its own.
      if (index > 0 && pieces[index].text == "DATE") {
        Word& caption = captions.back();
        std::string raw = caption.raw_text() + " " + pieces[index].raw_text();
        caption.text += " " + pieces[index].text;
        caption.set_raw_text(std::move(raw));
        // Only the right end moves; the left end stays at the caption's first word, which is where
        // the column's position is taken from.
        caption.x1 = pieces[index].x1;
        continue;
      }
      captions.push_back(pieces[index]);
    }
  }
  return captions;
}

bool has_digit(std::string_view text) {
  static const Regex digit(R"(\d)");
  return digit.search(text).has_value();
}

void finding(std::vector<ReadFinding>& findings, std::string_view reason, int page) {
  findings.push_back(ReadFinding{.reason = std::string(reason), .page = page});
}

// Compares addresses, not contents, so a second word with the same text is not mistaken for the
// first. The pointers must come from the same line as the word tested.
bool contains(const std::vector<const Word*>& words, const Word& word) {
  return std::find(words.begin(), words.end(), &word) != words.end();
}

// Where its figure ends. The first engine reads a minus printed just after the figure
// into the figure's box ("12.00-"), so the box runs past the column by the minus; the
// box's last character's share is taken off, as the kit places the pieces of a box.
double figure_right(const Word& figure) {
  // With "12.00-" from 100 to 160, six characters take 10 each, so the figure ends at 150. Words
  // from other sources keep their right end.
  const std::size_t characters = code_point_count(figure.text);
  if (figure.source != WordSource::kOcr || characters < 2 || !figure.text.ends_with('-')) return figure.x1;
  return figure.x1 - (figure.x1 - figure.x0) / static_cast<double>(characters);
}

}  // namespace

// The pointers refer to the local captions, so only coordinates leave the function.
std::optional<Table> table_of(const Line& header) {
  const Word* amount = nullptr;
  const Word* details = nullptr;
  std::vector<const Word*> dates;
  const Line captions = caption_words(header);
  for (const Word& word : captions) {
    if (!amount && word.text == "AMOUNT($)") amount = &word;
    if (!details && word.text == "DETAILS") details = &word;
    if (ends_in_date(word.text)) dates.push_back(&word);
  }
  // Exactly two date captions are needed, since the posting column is told from the other only by
  // standing further right.
  if (!amount || !details || dates.size() != 2) return std::nullopt;
  const Word* post = dates[0]->x0 >= dates[1]->x0 ? dates[0] : dates[1];
  return Table{.amount_x1 = amount->x1, .post_x0 = post->x0, .details_x0 = details->x0};
}

// The month is looked up without a check, so it must be one that MONTHS knows; callers pass what
// ROW_DATE matched. When the date is empty, the second value is the reason to report.
std::pair<std::optional<Date>, std::string_view> row_date(std::string_view month, std::string_view day,
                                                          const Date& start, const Date& end) {
  return date_in_period(*MONTHS.find(month), digits_value(day), start, end);
}

// Handles one table line as a sub-total, a finding or a row. The first test that fails reports its
// reason and returns, and the tallies and row lists are touched only after all tests have passed,
// so a refused line is not counted in its card.
void row(const Line& line, const std::vector<Word>& figures, const Table& table, int page,
         const std::optional<Date>& start, const std::optional<Date>& end, State& state,
         std::vector<Exclusion>& excluded, std::vector<ReadFinding>& findings) {
  const std::string text = line_text(line);
  if (const std::optional<Match> subtotal = SUBTOTAL().match(text)) {
    // Every word with a digit is set apart, not just the money figures.
    for (const Word& word : line) {
      if (has_digit(word.text)) excluded.emplace_back(word, std::string(EXCLUDE_SUBTOTAL));
    }
    if (subtotal->str(1) == "CREDITS") {
      std::optional<MoneyValue> figure;
      if (!figures.empty()) figure = money_value(figures.back(), MONEY_SIGNED_SUFFIX);
      if (!figure) {
        finding(findings, CARD_SUBTOTAL_UNREADABLE, page);
      } else {
        // The last card is the one still open, so the state must hold a card before the first line
        // is read.
        state.cards.back().credit_subtotal = figure->value();
        state.cards.back().credits_read = true;
      }
    } else {
      // Closes the card by opening an empty one. After the last card that one stays without rows
      // and without a sub-total, which the checks in read pass over.
      state.cards.emplace_back();
    }
    return;
  }
  std::vector<const Word*> dates;
  for (const Word& word : line) {
    // A word that looks like a date but reaches into the details column is left to the
    // description.
    if (ROW_DATE().match(word.text) && word.x1 < table.details_x0 + 1.0) dates.push_back(&word);
  }
  // The date taken is the one under the posting caption, within DATE_SLACK; the other date is only
  // kept out of the description.
  const auto posted = std::find_if(dates.begin(), dates.end(), [&table](const Word* word) {
    return std::abs(word->x0 - table.post_x0) <= DATE_SLACK;
  });
  std::vector<const Word*> at_edge;
  for (const Word& figure : figures) {
    if (std::abs(figure_right(figure) - table.amount_x1) <= RIGHT_EDGE_SLACK) at_edge.push_back(&figure);
  }
  // The line must carry a single money figure, ending at the amount column. A second figure, for
  // example inside the description, makes the line ambiguous, and it is reported without choosing
  // between them.
  if (posted == dates.end() || at_edge.size() != 1 || figures.size() != 1) {
    finding(findings, AMBIGUOUS_ROW, page);
    return;
  }
  const Word& figure = *at_edge.front();
  std::vector<const Word*> sign;
  for (const Word& word : line) {
    const double gap = word.x0 - figure.x1;
    // A minus printed as its own word counts only just to the right of the amount, at most
    // SIGN_GAP away, so a hyphen in the description does not turn the row's side.
    if (word.text == "-" && gap >= 0.0 && gap <= SIGN_GAP) sign.push_back(&word);
  }
  const bool reference = REF().match(line.front().text).has_value();
  std::vector<Word> description;
  for (std::size_t index = 0; index < line.size(); ++index) {
    const Word& word = line[index];
    // The figure is compared by value because figures holds copies; signs and dates point into the
    // line itself and are compared by address. A three-digit reference is skipped only as the
    // first word.
    const bool amount_word = word == figure || contains(sign, word);
    if (amount_word || contains(dates, word) || (index == 0 && reference)) continue;
    description.push_back(word);
  }
  if (description.empty()) {
    finding(findings, AMBIGUOUS_ROW, page);
    return;
  }
  // Without both ends of the period the year cannot be settled, so the row is reported and not
  // kept.
  if (!start || !end) {
    finding(findings, ROW_DATE_UNREADABLE, page);
    return;
  }
  const std::optional<Match> printed = ROW_DATE().match((*posted)->text);
  const auto [date, reason] = row_date(printed->str(1), printed->str(2), *start, *end);
  if (!date) {
    finding(findings, reason, page);
    return;
  }
  Decimal signed_figure;
  try {
    // A separate minus is put back behind the figure, so "12.00" followed by "-" is parsed as
    // "12.00-", just like a minus inside the word.
    signed_figure = parse_money(MONEY_SIGNED_SUFFIX, figure.text + (sign.empty() ? "" : "-"));
  } catch (const GrammarError&) {
    finding(findings, ROW_FIGURE_UNREADABLE, page);
    return;
  }
  // Parsed a second time for the amount to store; the signed reading above only decides the side.
  const std::optional<MoneyValue> amount = money_value(figure, MONEY_MAGNITUDE);
  if (!amount) {
    finding(findings, ROW_FIGURE_UNREADABLE, page);
    return;
  }
  // A trailing minus puts the amount on the debit side; a figure of zero goes to credit.
  const bool is_debit = signed_figure < Decimal::from_int(0);
  Card& card = state.cards.back();
  if (is_debit) ++card.signed_rows;
  // Must be added together with the row, as read uses the same index for both lists.
  state.card_of.push_back(state.cards.size() - 1);
  ++card.rows;
  state.rows.push_back(ReadRow::make(
      {.page = page,
       .date = DateValue::make({.value = *date, .words = {**posted}, .rule = std::string(DATE_RULE)}),
       .description = TextValue::make(
           {.value = line_text(description), .words = description, .rule = std::string(TEXT_RULE)}),
       .debit = is_debit ? std::optional<MoneyValue>(*amount) : std::nullopt,
       .credit = is_debit ? std::nullopt : std::optional<MoneyValue>(*amount),
       .balance = std::nullopt,
       .words = line}));
}

void wraps(const Lines& lines, const Line& header, const Table& table, State& state, int page) {
  // The same edge as in read, so panel words on the line are left out of the description.
  const double edge = table.amount_x1 + PANEL_GAP;
  for (const Line& whole : lines) {
    Line line;
    for (const Word& word : whole) {
      if (word.x0 < edge) line.push_back(word);
    }
    if (line.empty() || line.front().y0 >= header.front().y0 - 1.0) continue;
    // Lines with money were already dealt with as rows, sub-totals or findings.
    if (std::any_of(line.begin(), line.end(), [](const Word& word) { return is_money_shaped(word.text); })) continue;
    const std::string text = line_text(line);
    // A wrapped line starts where the details caption starts, within DATE_SLACK; text in another
    // column is left alone.
    if (std::abs(line.front().x0 - table.details_x0) > DATE_SLACK || CARD_HEADING().match(text)) continue;
    std::optional<std::size_t> nearest;
    double nearest_drop = 0.0;
    for (std::size_t index = 0; index < state.rows.size(); ++index) {
      const ReadRow& candidate = state.rows[index];
      if (candidate.page() != page) continue;
      // Positive when the line lies below the row. With rows at 500 and 480 and a line at 470, the
      // drops are 30 and 10, so the second row takes it if 10 is within CONTINUATION_DROP. The
      // height is that of the row's first word, so the limit covers all of a row's wrapped lines
      // together.
      const double drop = candidate.words().front().y0 - line.front().y0;
      if (drop <= 0.0 || drop > CONTINUATION_DROP) continue;
      if (!nearest || drop < nearest_drop) {
        nearest = index;
        nearest_drop = drop;
      }
    }
    if (!nearest) continue;
    // Refers to the row about to be replaced, so the new row is built in full from it before the
    // assignment.
    const ReadRow& previous = state.rows[*nearest];
    std::vector<Word> description = previous.description().words().copies();
    description.insert(description.end(), line.begin(), line.end());
    std::vector<Word> words = previous.words();
    words.insert(words.end(), line.begin(), line.end());
    // Replaced in place, which keeps the row's index and thus its entry in card_of. Each wrapped
    // line is joined with a bar, so two of them give "A | B | C"; date and side stay as read.
    state.rows[*nearest] = ReadRow::make(
        {.page = previous.page(),
         .date = previous.date(),
         .description = TextValue::make({.value = previous.description().value() + " | " + text,
                                         .words = std::move(description),
                                         .rule = std::string(TEXT_RULE)}),
         .debit = previous.debit(),
         .credit = previous.credit(),
         .balance = std::nullopt,
         .words = std::move(words)});
  }
}

}  // namespace cw::scotia_visa
