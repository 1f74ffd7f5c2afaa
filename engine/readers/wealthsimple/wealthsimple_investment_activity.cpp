// The Investments Activity table: the header's two column edges, the walk down one
// page's lines, one row's figures by their printed order (the side not taken prints
// "$0.00", and recognition may box the debit and the credit together), description
// lines joined to the row above, and the row date with its transaction code.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <variant>

#include "engine/core/regex.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/lines.h"
#include "engine/readers/wealthsimple/internal/wealthsimple_investment.h"

namespace cw::wealthsimple_investment {
namespace {

// The line's last mark, a thin closing parenthesis at the recognised box's right edge,
// may be cut with the box: the captions still say where the columns are.
const Regex& HEADER() {
  // The dollar sign in each caption may have been recognised as an S, so both are accepted.
  static const Regex pattern(R"(^DateTransactionDescriptionDebit\([$S]\)Credit\([$S]\)Balance\([$S]\)?$)");
  return pattern;
}
const Regex& ROW_DATE() {
  // The code is two to eight capitals after one space. Any other tail fails the whole match, so
  // the box then gives no date at all.
  static const Regex pattern(R"(^(\d{4})-(\d{2})-(\d{2})(?: [A-Z]{2,8})?$)");
  return pattern;
}

// Details that tell apart findings with the same reason: an ambiguous row may lack a description,
// have no single side taken, or print an unexpected number of figures.
constexpr std::string_view kWordBetweenZones = "word_between_zones";
constexpr std::string_view kGrammar = "grammar";
constexpr std::string_view kNoDescription = "no_description";
constexpr std::string_view kDebitAndCredit = "debit_and_credit";
constexpr std::string_view kFigureCount = "figure_count";

ReadFinding finding(std::string_view reason, int page, std::optional<std::string_view> detail = std::nullopt) {
  return ReadFinding{.reason = std::string(reason),
                     .page = page,
                     .detail = detail ? std::optional<std::string>(std::string(*detail)) : std::nullopt};
}

std::optional<Date> row_date(const Word& word) {
  const std::optional<PrintedDate> printed = printed_row_date(word.text);
  // printed_row_date checks the shape alone, so a zero month or day is refused here before the
  // casts to unsigned.
  if (!printed || !printed->year || printed->month < 1 || printed->day < 1) return std::nullopt;
  return make_date(*printed->year, static_cast<unsigned>(printed->month), static_cast<unsigned>(printed->day));
}

// How many figures a box prints: its whitespace-separated parts once "$ " reads "$".
int figure_parts(const Word& word) {
  std::string text = word.text;
  // The search resumes at the same dollar sign after each erase, so several spaces behind it all
  // go. "$ 1,250.00 $0.00" becomes "$1,250.00 $0.00" and counts as two figures, not three.
  for (std::size_t at = text.find("$ "); at != std::string::npos; at = text.find("$ ", at)) text.erase(at + 1, 1);
  std::istringstream stream(text);
  int count = 0;
  for (std::string part; stream >> part;) ++count;
  return count;
}

// Builds one row, or the finding that says why it cannot. The first text word must be the date box
// that gave the date; read_activity ensures this, since a date comes from that word alone. Figures
// may be empty and are then refused by their count.
std::variant<ReadRow, ReadFinding> row(int page, const Line& line, const std::vector<Word>& text_words,
                                       const std::vector<Word>& figures, const Date& when) {
  std::vector<int> parts;
  for (const Word& figure : figures) parts.push_back(figure_parts(figure));
  const Word& date_box = text_words.front();
  const std::string date_text = norm(date_box.text);
  const std::size_t space = date_text.find(' ');
  // From "2024-01-02 BUY" the space is at 10 and the code is "BUY"; a date alone leaves it empty.
  const std::string code = space == std::string::npos ? "" : date_text.substr(space + 1);
  std::vector<Word> description_words;
  // The date box counts as a source of the description only when it carries the code, so the words
  // recorded match the text built from them.
  if (!code.empty()) description_words.push_back(date_box);
  description_words.insert(description_words.end(), text_words.begin() + 1, text_words.end());
  if (description_words.empty()) return finding(AMBIGUOUS_ROW, page, kNoDescription);
  const std::string description =
      norm(code + " " + line_text(std::vector<Word>(text_words.begin() + 1, text_words.end()), " "));

  std::optional<MoneyValue> debit;
  std::optional<MoneyValue> credit;
  // Three boxes with one figure each are debit, credit and balance in printed order. The order
  // decides the side, not the horizontal position.
  if (parts == std::vector<int>{1, 1, 1}) {
    const std::optional<MoneyValue> left = money_value(figures[0], MONEY_SPACED_SYMBOL);
    const std::optional<MoneyValue> right = money_value(figures[1], MONEY_SPACED_SYMBOL);
    if (!left || !right || left->value().is_negative() || right->value().is_negative()) {
      return finding(ROW_FIGURE_UNREADABLE, page, kGrammar);
    }
    // Exactly one side must be zero. "$0.00" then "$250.00" is a credit of 250.00; two zeros or
    // two amounts are refused because no side can be chosen.
    if (left->value().is_zero() == right->value().is_zero()) return finding(AMBIGUOUS_ROW, page, kDebitAndCredit);
    if (right->value().is_zero()) {
      debit = left;
    } else {
      credit = right;
    }
  } else if (parts == std::vector<int>{2, 1}) {
    // Debit and credit share the first box and the balance has its own. zero_pair gives the amount
    // and its side, with 0 for the debit. Its GrammarError becomes a finding, so one bad box does
    // not end the whole read.
    try {
      const auto [figure, side] = zero_pair(figures[0].text);
      MoneyValue value = MoneyValue::make({.value = figure, .words = {figures[0]}, .rule = std::string(MONEY_ZERO_PAIR)});
      (side == 0 ? debit : credit) = std::move(value);
    } catch (const GrammarError&) {
      return finding(ROW_FIGURE_UNREADABLE, page, kGrammar);
    }
  } else {
    // Other layouts end here, among them no figure at all, a lone balance, or a credit boxed
    // together with the balance.
    return finding(AMBIGUOUS_ROW, page, kFigureCount);
  }
  // The two accepted layouts both hold at least two boxes, so back() is valid here. Unlike debit
  // and credit, a balance may be negative.
  const std::optional<MoneyValue> balance = money_value(figures.back(), MONEY_SPACED_SYMBOL);
  if (!balance) return finding(ROW_FIGURE_UNREADABLE, page, kGrammar);
  return ReadRow::make(
      {.page = page,
       .date = DateValue::make({.value = when, .words = {date_box}, .rule = std::string(DATE_RULE)}),
       .description = TextValue::make({.value = description,
                                       .words = description_words,
                                       .rule = std::string(code.empty() ? TEXT_RULE : TEXT_AFTER_DATE)}),
       .debit = debit,
       .credit = credit,
       .balance = balance,
       .words = line});
}

// Whether the line starts under one of the row's description words (its date box aside).
bool continues(const ReadRow& row, const std::vector<Word>& words) {
  // The date box is among the description words when it carries a code, but it stands in the date
  // column. Without this exception, text under the dates could pass as a continuation.
  const SharedText& date_box = row.date().words().front().word_id;
  const ValueWords& described = row.description().words();
  return std::any_of(described.begin(), described.end(), [&](const Word& word) {
    return word.word_id != date_box && std::abs(word.x0 - words.front().x0) <= CONTINUATION_SLACK;
  });
}

}  // namespace

// Reads the printed numbers without checking their range: "2024-13-40" still gives month 13 and
// day 40. row_date is the caller that turns them into a real day.
std::optional<PrintedDate> printed_row_date(std::string_view raw) {
  const std::optional<Match> found = ROW_DATE().fullmatch(norm(raw));
  if (!found) return std::nullopt;
  const std::optional<int> year = reader_kit::digits_int(found->str(1));
  const std::optional<int> month = reader_kit::digits_int(found->str(2));
  const std::optional<int> day = reader_kit::digits_int(found->str(3));
  if (!year || !month || !day) return std::nullopt;
  return PrintedDate{.month = *month, .day = *day, .year = *year};
}

// Recognises the header by its whole compact text, then needs one box that starts with "Debit" and
// one that contains "Description". If recognition joined the two captions, the debit edge is
// unknown and the line is no header.
std::optional<ActivityColumns> header(const Line& line) {
  if (!HEADER().fullmatch(compact_text(line))) return std::nullopt;
  std::vector<const Word*> debit;
  std::vector<const Word*> description;
  for (const Word& word : line) {
    const std::string text = compact_text({word});
    if (text.starts_with("Debit")) debit.push_back(&word);
    if (text.find("Description") != std::string::npos) description.push_back(&word);
  }
  if (debit.size() != 1 || description.size() != 1) return std::nullopt;
  // The figure zone starts a little left of the Debit caption. If "Transaction" is boxed with
  // "Description", the description edge is where that joined box starts.
  return ActivityColumns{.zone = debit.front()->x0 - FIGURE_ZONE_LEAD, .description_x0 = description.front()->x0};
}

// Walks down from the header line, which must come first, and adds rows and findings to the shared
// reading. The walk ends at the last line, at a wide gap, or at text in the date column with
// neither date nor figure.
void read_activity(int page, const std::vector<Line>& lines, InvestmentReading& reading) {
  reader_kit::Reading& gathered = reading.reading;
  const std::optional<ActivityColumns> columns = header(lines.front());
  // Only ever called at a header line.
  if (!columns) throw std::logic_error("read_activity needs the header line first");
  bool after_row = false;
  double previous_y = lines.front().front().y0;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const Line& line = lines[k];
    const double y0 = line.front().y0;
    // Y falls towards the foot of the page, so this is the drop from the line above. A drop beyond
    // TABLE_GAP means the table is over, and what lies below is left without a finding.
    if (previous_y - y0 > TABLE_GAP) return;
    std::vector<Word> figures;
    std::vector<Word> text_words;
    // The right edge decides the side, so a long description that runs into the figure zone lands
    // among the figures, where the next test catches it.
    for (const Word& word : line) (word.x1 > columns->zone ? figures : text_words).push_back(word);
    const bool straddles =
        std::any_of(figures.begin(), figures.end(), [&](const Word& word) { return word.x0 < columns->zone; }) ||
        std::any_of(text_words.begin(), text_words.end(), [](const Word& word) { return is_money_shaped(word.text); });
    // A figure that starts left of the zone, or text there that looks like money, makes the
    // columns unreliable. The line is refused, and clearing after_row keeps the text below it from
    // joining an earlier row.
    if (straddles) {
      gathered.findings.push_back(finding(ROW_FIGURE_UNREADABLE, page, kWordBetweenZones));
      after_row = false;
      previous_y = y0;
      continue;
    }
    const bool dated =
        !text_words.empty() && text_words.front().x0 < columns->description_x0 - CONTINUATION_SLACK;
    const std::optional<Date> when = dated ? row_date(text_words.front()) : std::nullopt;
    if (!when && figures.empty()) {
      // Text in the date column that is no date and has no figures closes the table, as a footer
      // would.
      if (dated) return;
      previous_y = y0;
      if (after_row && !gathered.rows.empty() && continues(gathered.rows.back(), text_words)) {
        // after_row stays true, so a description may run over several lines. The row keeps the
        // rule its description was first read by.
        gathered.continue_last_row(line, norm(line_text(line, " ")), gathered.rows.back().description().rule(), " ");
      } else {
        gathered.findings.push_back(finding(UNREADABLE_LINE, page));
      }
      continue;
    }
    previous_y = y0;
    // Cleared before the row is tried and set again only when it is accepted, so description lines
    // under a refused row are reported and not added to the row before it.
    after_row = false;
    if (!when) {
      gathered.findings.push_back(finding(reader_kit::ROW_DATE_UNREADABLE, page));
      continue;
    }
    std::variant<ReadRow, ReadFinding> read_row = row(page, line, text_words, figures, *when);
    if (ReadFinding* refused = std::get_if<ReadFinding>(&read_row)) {
      gathered.findings.push_back(std::move(*refused));
    } else {
      gathered.rows.push_back(std::get<ReadRow>(std::move(read_row)));
      after_row = true;
    }
  }
}

}  // namespace cw::wealthsimple_investment
