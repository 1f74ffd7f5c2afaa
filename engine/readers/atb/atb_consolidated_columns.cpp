/*
 * Turns the printed geometry of a transaction table into column edges, and reads signed figures
 * and dates from its words. columns finds a heading through money_captions, on its own line or on
 * the one above, and the edges it returns later decide which column a figure belongs to.
 * figure_words and balance share one test for a detached minus, so exclusions and balances agree
 * on which sign belongs to a figure.
 */
#include "engine/readers/atb/internal/atb_consolidated.h"

#include "engine/readers/grammar.h"
#include "engine/readers/kit/lines.h"

namespace cw::atb_consolidated {
namespace {

// A text layer may print a caption as one word or split off its "($)"; a lone "($)"
// plays no part.
bool money_caption(const Word& word) { return word.text == "account" || word.text == "account ($)"; }
bool balance_caption(const Word& word) { return word.text == "Balance" || word.text == "Balance ($)"; }

// A "-" printed as its own word, ending at most SIGN_GAP left of the figure (an
// overlap counts too).
bool signs(const Word& minus, const Word& figure) { return minus.text == "-" && figure.x0 - minus.x1 <= SIGN_GAP; }

}  // namespace

std::optional<MoneyCaptions> money_captions(const Line& line) {
  std::vector<const Word*> money;
  std::vector<const Word*> balances;
  for (const Word& word : line) {
    if (money_caption(word)) money.push_back(&word);
    if (balance_caption(word)) balances.push_back(&word);
  }
  // Two money captions and one balance caption are required, no more and no fewer. Word order
  // alone tells the two apart: the first becomes the debit column, the second the credit column.
  if (money.size() != 2 || balances.size() != 1) return std::nullopt;
  return MoneyCaptions{.first = *money[0], .second = *money[1], .balance = *balances[0]};
}

std::optional<std::pair<Columns, std::vector<Word>>> columns(const Line& line, const Line* previous) {
  if (line.size() < 2 || line[0].text != "Date" || line[1].text != "Description") return std::nullopt;
  std::vector<Word> codes;
  std::optional<MoneyCaptions> captions = money_captions(line);
  if (!captions && previous != nullptr) {
    // The foreign-currency form: the captions stand on the line above, the codes below them.
    codes.assign(line.begin() + 2, line.end());
    // One code is expected for each of the three captions. Any other word after "Description"
    // means this is not a heading.
    if (codes.size() != 3) return std::nullopt;
    for (const Word& code : codes) {
      if (!CURRENCY_CODE().match(code.text)) return std::nullopt;
    }
    captions = money_captions(*previous);
  }
  if (!captions) return std::nullopt;
  // The two amount edges are moved left of their captions by DEBIT_CAPTION_LEAD; the balance edge
  // is the caption's own left side.
  return std::pair{Columns{.date_x0 = line[0].x0,
                           .description_x0 = line[1].x0,
                           .debit_x0 = captions->first.x0 - DEBIT_CAPTION_LEAD,
                           .credit_x0 = captions->second.x0 - DEBIT_CAPTION_LEAD,
                           .balance_x0 = captions->balance.x0},
                   std::move(codes)};
}

std::vector<Word> figure_words(const Line& line) {
  std::vector<Word> figures;
  for (std::size_t index = 0; index < line.size(); ++index) {
    if (!is_money_shaped(line[index].text)) continue;
    // The sign goes in before its figure: "-" beside "50.00" gives two words, while a "-" further
    // off than SIGN_GAP is left out.
    if (index > 0 && signs(line[index - 1], line[index])) figures.push_back(line[index - 1]);
    figures.push_back(line[index]);
  }
  return figures;
}

std::pair<std::optional<MoneyValue>, std::vector<Word>> balance(const Line& line, const Word& figure) {
  const Word* candidate = nullptr;
  for (const Word& word : line) {
    // Each later word that qualifies replaces the one before, so the last in line order is tested
    // as the sign. SIGN_OVERLAP lets a minus run slightly into the figure.
    if (&word != &figure && word.word_id != figure.word_id && word.x1 <= figure.x0 + SIGN_OVERLAP) candidate = &word;
  }
  if (candidate != nullptr && signs(*candidate, figure)) {
    std::vector<Word> words = {*candidate, figure};
    return {money_value(words, MONEY_SPACED_SIGN), std::move(words)};
  }
  // The words come back even when the value is empty, so a caller can still locate or exclude the
  // figure.
  return {money_value(figure), {figure}};
}

// A row prints no year, so date_in_period places the month and day using the period's start and
// end.
std::pair<std::optional<Date>, std::string_view> row_date(std::string_view month, std::string_view day,
                                                          const Date& start, const Date& end) {
  const auto day_match = DAY().match(day);
  const std::optional<int> number = MONTHS.find(month);
  const std::optional<int> digits = day_match ? reader_kit::digits_int(day_match->str(1)) : std::nullopt;
  if (!digits || !number) return {std::nullopt, ROW_DATE_UNREADABLE};
  return date_in_period(*number, *digits, start, end);
}

std::optional<DateValue> date(const Match& match, const std::vector<Word>& words) {
  const std::optional<int> month = MONTHS.find(match.str(1));
  const std::optional<int> day_number = reader_kit::digits_int(match.str(2));
  const std::optional<int> year = reader_kit::digits_int(match.str(3));
  // A date without words to show for it is refused just like one with an unknown month.
  if (!month || !day_number || !year || words.empty()) return std::nullopt;
  const std::optional<Date> day =
      make_date(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day_number));
  if (!day) return std::nullopt;
  return DateValue::make({.value = *day, .words = words, .rule = std::string(PERIOD_RULE)});
}

}  // namespace cw::atb_consolidated
