/*
 * Reads BMO Mastercard statements of two layouts, from a text layer or from recognised words, into
 * ParsedStatement records. read() cuts the document into runs of pages wherever a summary is
 * repeated or a first-page marker is printed, and read_pages() turns each run into one statement.
 * The summary is read first, because the ids of the words it used keep the later line loop from
 * handling them twice. That loop makes table lines into rows or continuations, sets known boxes
 * aside under a named rule, and records a finding for figures it cannot place. The generation
 * field selects the panel's side, the captions and the restatement labels.
 */
#include "engine/readers/bmo/bmo_card.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <iterator>
#include <map>
#include <set>

#include "engine/core/regex.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/ocr_words.h"
#include "engine/core/unicode.h"

namespace cw::bmo_card {
namespace {

// Holds one capture group, so each use shifts the numbers after it: in the period pattern the
// months are groups 1 and 4, the days 2 and 5, the years 3 and 6.
#define BMO_MONTH "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sept|Sep|Oct|Nov|Dec)"

// Looked up with at(), which throws on an unknown key. The callers pass text captured by
// BMO_MONTH, and all of its spellings, "Sept" included, are keys here.
const std::map<std::string, int, std::less<>>& months() {
  static const std::map<std::string, int, std::less<>> table = {
      {"Jan", 1}, {"Feb", 2}, {"Mar", 3}, {"Apr", 4},  {"May", 5},  {"Jun", 6},  {"Jul", 7},
      {"Aug", 8}, {"Sep", 9}, {"Sept", 9}, {"Oct", 10}, {"Nov", 11}, {"Dec", 12}};
  return table;
}

struct Patterns {
  Regex row_date{"^" BMO_MONTH R"(\.? ?(\d{1,2})$)"};
  // Both dates of a row in one recognised word, as in "Jan. 5 Jan. 7". The end anchor of row_date
  // keeps it from matching such a word.
  Regex two_dates{"^" BMO_MONTH R"(\.? ?(\d{1,2}) +)" BMO_MONTH R"(\.? ?(\d{1,2})$)"};
  Regex row_month{"^" BMO_MONTH R"(\.?$)"};
  Regex row_day{R"(^(\d{1,2})$)"};
  // The en and em dashes written as code points, so the source's encoding cannot change them.
  Regex period{R"(\b)" BMO_MONTH R"(\.? ?(\d{1,2}) ?, ?(\d{4}) ?[-~\x{2013}\x{2014}] ?)" BMO_MONTH
               R"(\.? ?(\d{1,2}) ?, ?(\d{4})\b)"};
  Regex institution{R"((?i)\bBank of Montreal\b)"};
  Regex logo{"^BMO$"};
  Regex product{R"(\bBMO ?[A-Za-z ]*?\bMaster[Cc]ard\b(?: for Business)?)"};
  Regex card_brand{R"(\bMaster[Cc]ard\b)"};
  // The first twelve places may be masked with X; the last four have to be digits.
  Regex account{R"(\bCard [Nn]umber:? +([\dX]{4} ?[\dX]{4} ?[\dX]{4} ?\d{4})\b)"};
  Regex g1_summary{"^Summary of your account$"};
  Regex g1_period{R"(\bStatement period\b)"};
  Regex g2_date{R"(^Statement Date\b)"};
  Regex g2_period_caption{"^PERIOD [A-Z]+ BY THIS STATEMENT$"};
  Regex previous{R"((?i)^Previous (?:total )?balance\b)"};
  // This label must end at "balance", while the other layout's may run on, for instance over a
  // date. That is why summary() checks what follows a balance caption.
  Regex closing_g1{"(?i)^(Total|New) balance$"};
  Regex closing_g2{R"(^New Balance\b)"};
  Regex payments{"(?i)^Payments and credits$"};
  Regex amount_caption{R"(^AMOUNT ?\(.\)$)"};
  // Allows six misread characters at either end of the word: "DESCR1PT10N" passes as DESCR and six
  // more.
  Regex description_caption{"^(DESCRIPTION|DESCR[A-Z0-9]{6}|[A-Z0-9]{6}PTION):?$"};
  Regex section_total{R"((?i)^(Subtotal for|Total for card number)\b)"};
  Regex panel{
      R"((?i)(Minimum ?Payment ?Due|Payment ?Due ?Date|Credit ?Limit|Available ?Credit|New ?Balance|Balance ?due|Amount ?paid|Amount ?enclosed|\bdue$))"};
  Regex rewards{R"((?i)\b(rewards?|points?)\b)"};
  Regex interest_box_total{R"(^Total interest charges\b)"};
  // Four or more decimals set a rate such as 19.9900% apart from an amount with two.
  Regex rate{R"(^\d{1,2}\.\d{4,}%?$)"};
  Regex earned_caption{R"(\bAmount earned$)"};
  Regex notice_page{R"((?i)^Important information about your\b)"};
  Regex cr{"^CR$"};
  // A figure the recogniser misread ("1,000.0O"): digits, then a point or comma and two
  // characters that end the word.
  Regex misread_figure{R"(\d[.,]\S{2}$)"};
  Regex table_opens{"^Transactions since your last statement$"};
  // A page footer or the heading of a rate table: what follows is no longer the transaction list.
  Regex table_ends{R"(^Continued on page\b|^Page \d{1,2} of \d{1,2}$|RATE ?\(%\))"};
  Regex page_marker{R"(^Page (\d{1,2}) of (\d{1,2})$)"};
};

const Patterns& re() {
  static const Patterns patterns;
  return patterns;
}

const std::set<std::string, std::less<>> OPERATOR_WORDS = {"+", "=", ":", "-"};

// White space in the engine's sense (a no-break space too) off both ends.
std::string trim(std::string_view text) { return std::string(strip(text)); }

// Recognised words sit less evenly than those of a text layer, so this choice widens the line
// tolerance and turns on the regrouping of the first page.
bool ocr_route(std::string_view acquisition) {
  return acquisition == ACQUISITION_OCR || acquisition == ACQUISITION_OCR_TEXT_REFUSED;
}

bool declares(const std::set<Acquisition>& acquisitions, std::string_view acquisition) {
  return std::any_of(acquisitions.begin(), acquisitions.end(),
                     [&](Acquisition a) { return to_name(a) == acquisition; });
}

bool has_id(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool has_word(const std::vector<Word>& words, const Word& word) {
  return std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.word_id == word.word_id; });
}

std::vector<Word> money_shaped(const Line& line) {
  std::vector<Word> out;
  std::copy_if(line.begin(), line.end(), std::back_inserter(out),
               [](const Word& word) { return is_money_shaped(word.text); });
  return out;
}

// The heading is looked for in the first four lines only, so the same phrase lower on a
// transaction page does not turn that page into a notice.
bool notice_page(const std::vector<Line>& page_lines) {
  const std::size_t count = std::min<std::size_t>(4, page_lines.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (re().notice_page.match(line_text(page_lines[i]))) return true;
  }
  return false;
}

// Dereferences the date unchecked: call calendar_ok() with the same parts first, as identity()
// does.
Date calendar(const std::string& year, const std::string& month, const std::string& day) {
  return *make_date(digits_value(year), static_cast<unsigned>(months().at(month)),
                    static_cast<unsigned>(digits_value(day)));
}

// Whether a balance line's label runs on past its caption over a misread figure or into
// another box's label ("Previous balance, Sept. 4, 2024 1,000.0O Credit limit"): the
// figure after it is that box's, never the balance.
bool runs_past_its_figure(const std::string& label, const Regex& caption) {
  const std::optional<Match> found = caption.match(label);
  if (!found) return false;
  const std::string rest = label.substr(found->end());
  // In the example above, "Credit limit" is found here and the line is given up at once.
  if (re().panel.search(rest)) return true;
  // Without another box's label, the rest is tested word by word: "Sept.", "4," and "2024" pass,
  // while "1,000.0O" ends in a point and two characters and is caught as a misread figure. A label
  // with just its date returns false.
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t stop = rest.find(' ', start);
    if (stop == std::string::npos) stop = rest.size();
    if (stop > start && re().misread_figure.search(rest.substr(start, stop - start))) return true;
    start = stop + 1;
  }
  return false;
}

bool calendar_ok(const std::string& year, const std::string& month, const std::string& day) {
  return make_date(digits_value(year), static_cast<unsigned>(months().at(month)),
                   static_cast<unsigned>(digits_value(day)))
      .has_value();
}

}  // namespace

std::vector<Line> lines(const std::vector<Word>& words, std::string_view acquisition) {
  return rows_by_y(words, ocr_route(acquisition) ? LINE_TOLERANCE_OCR : LINE_TOLERANCE);
}

// The text before the first money-shaped word. An operator printed ahead of the figure is
// therefore still at the end of the label, and summary() has to take it off.
std::string label(const Line& line) {
  std::string text;
  for (const Word& word : line) {
    if (is_money_shaped(word.text)) break;
    const std::string part = trim(word.text);
    if (!text.empty()) text += " ";
    text += part;
  }
  return trim(text);
}

// The full name anywhere on the page is preferred. The short logo counts only as a word by itself
// in the top part of the page, since heights grow upward.
std::optional<TextValue> institution(const PageWords& first, std::string_view acquisition) {
  for (const Line& line : lines(first.words, acquisition)) {
    if (auto found = search_line(line, re().institution))
      return reader_kit::text_value("Bank of Montreal", found->words, TEXT_AS_PRINTED);
  }
  const double top = first.height * MASTHEAD_FRACTION;
  for (const Word& word : first.words) {
    if (word.y0 >= top && re().logo.match(trim(word.text))) return reader_kit::text_value("BMO", {word}, TEXT_AS_PRINTED);
  }
  return std::nullopt;
}

// Zero when the acquisition is not one this reader declares, the bank is not named, or the
// layout's own caption is missing. Otherwise the score is the share of three further marks: two of
// them give 0.67.
double BmoMastercard::detect(const WordDocument& document) const {
  if (document.pages.empty() || !declares(acquisitions, document.acquisition)) return 0.0;
  const PageWords& first = document.pages.front();
  if (!institution(first, document.acquisition)) return 0.0;
  std::vector<std::string> line_texts;
  for (const Line& line : lines(first.words, document.acquisition)) line_texts.push_back(line_text(line));
  // Single words are added to the lines because a recogniser may box a whole phrase as one word,
  // and that word may stand in the middle of a line where an anchored pattern would miss it.
  std::vector<std::string> texts = line_texts;
  for (const Word& word : first.words) texts.push_back(trim(word.text));
  const auto begins = [&](const Regex& pattern) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return pattern.match(t).has_value(); });
  };
  const auto line_contains = [&](const Regex& pattern) {
    return std::any_of(line_texts.begin(), line_texts.end(),
                       [&](const std::string& t) { return pattern.search(t).has_value(); });
  };
  int marks = 0;
  if (generation == GENERATION_SUMMARY) {
    if (!begins(re().g1_summary)) return 0.0;
    marks = int(line_contains(re().g1_period)) + int(begins(re().previous)) + int(line_contains(re().card_brand));
  } else {
    if (!begins(re().g2_period_caption)) return 0.0;
    marks = int(begins(re().g2_date)) + int(begins(re().previous)) + int(line_contains(re().card_brand));
  }
  return marks / 3.0;
}

// The summary layout has its panel on the left, so a word must end before the limit; the other has
// it on the right, so a word must begin after it.
bool BmoMastercard::in_panel(const Word& word, double width) const {
  if (generation == GENERATION_SUMMARY) return word.x1 <= width * G1_PANEL_FRACTION;
  return word.x0 >= width * G2_PANEL_FRACTION;
}

// Words are filtered before they are grouped, so text at the same height on the other side of the
// page cannot join a panel line.
std::vector<Line> BmoMastercard::panel_lines(const std::vector<Word>& words, double width,
                                             std::string_view acquisition) const {
  std::vector<Word> kept;
  std::copy_if(words.begin(), words.end(), std::back_inserter(kept),
               [&](const Word& word) { return in_panel(word, width); });
  return lines(kept, acquisition);
}

// On the recognised routes, the wide tolerance can merge a panel line with unrelated text beside
// it. The lines above the table are therefore split by side, grouped again and merged by height;
// the table's lines, which run across the page, stay as they are.
std::vector<Line> BmoMastercard::first_page_lines(const PageWords& page, std::string_view acquisition) const {
  std::vector<Line> all = lines(page.words, acquisition);
  if (!ocr_route(acquisition)) return all;
  std::size_t opens = all.size();
  Line above;
  // Stops at the first caption line. If none is found, opens stays at the line count and the whole
  // page is regrouped.
  for (std::size_t index = 0; index < all.size(); ++index) {
    if (captions(all[index], above)) {
      opens = index;
      break;
    }
    above = all[index];
  }
  // The line above the caption may lend it its amount caption: it stays as grouped.
  const std::size_t regrouped = opens == all.size() || opens == 0 ? opens : opens - 1;
  std::vector<Word> panel_side;
  std::vector<Word> other_side;
  for (std::size_t index = 0; index < regrouped; ++index) {
    for (const Word& word : all[index]) (in_panel(word, page.width) ? panel_side : other_side).push_back(word);
  }
  // The highest word stands for the line, since words of one line may differ a little in height.
  const auto top = [](const Line& line) {
    double highest = line.front().mid_y();
    for (const Word& word : line) highest = std::max(highest, word.mid_y());
    return highest;
  };
  std::vector<Line> out;
  const std::vector<Line> panel = lines(panel_side, acquisition);
  const std::vector<Line> other = lines(other_side, acquisition);
  // Both inputs run down the page, so the comparison is by descending height. At equal height the
  // panel's line comes first.
  std::merge(panel.begin(), panel.end(), other.begin(), other.end(), std::back_inserter(out),
             [&](const Line& a, const Line& b) { return top(a) > top(b); });
  out.insert(out.end(), std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(regrouped)),
             std::make_move_iterator(all.end()));
  return out;
}

// A previous balance with a figure beside it marks the first page of a statement; read() uses this
// to find where a new one begins.
bool BmoMastercard::summary_repeated(const std::vector<Word>& words, double width, std::string_view acquisition) const {
  for (const Line& line : panel_lines(words, width, acquisition)) {
    if (re().previous.match(label(line)) && !money_shaped(line).empty()) return true;
  }
  return false;
}

// Walks down the panel from the previous balance to the closing balance. Balances and payments
// become controls, other components are set aside with their operator, and a line that fits
// neither gives a finding without stopping the walk.
Summary BmoMastercard::summary(const std::vector<Word>& words, double width, std::string_view acquisition,
                               int page) const {
  Summary out;
  bool opened = false;
  bool closed = false;
  const Regex& closing = generation == GENERATION_SUMMARY ? re().closing_g1 : re().closing_g2;
  const auto unreadable = [&] { out.findings.push_back(ReadFinding{.reason = "summary_line_unreadable", .page = page}); };
  for (const Line& line : panel_lines(words, width, acquisition)) {
    std::string line_label = label(line);
    const std::vector<Word> figures = money_shaped(line);
    // Figures above the previous balance do not belong to the sum and are passed over.
    if (re().previous.match(line_label)) opened = true;
    if (!opened || figures.empty()) continue;
    const Word* op = nullptr;
    // An operator is looked for only when the line has one figure; with two it would be unclear
    // which one it signs.
    if (figures.size() == 1) {
      const Word& figure = figures.front();
      for (const Word& word : line) {
        if (!OPERATOR_WORDS.count(trim(word.text)) || word.x1 > figure.x0) continue;
        // The operator must stand directly before the figure. In "Fees - other 12.00" the word
        // "other" lies between them, so the dash stays part of the label.
        const bool separated = std::any_of(line.begin(), line.end(), [&](const Word& other) {
          return other.word_id != word.word_id && other.word_id != figure.word_id && other.x0 >= word.x1 &&
                 other.x1 <= figure.x0;
        });
        if (separated) continue;
        op = &word;
        break;
      }
    }
    if (op) {
      // "Payments and credits -" becomes "Payments and credits"; the payments pattern ends there
      // and would not match with the sign left on.
      const std::string sign = trim(op->text);
      if (line_label.size() >= sign.size() && line_label.compare(line_label.size() - sign.size(), sign.size(), sign) == 0)
        line_label = trim(line_label.substr(0, line_label.size() - sign.size()));
    }
    std::vector<Word> value_words;
    if (op) value_words.push_back(*op);
    value_words.insert(value_words.end(), figures.begin(), figures.end());
    std::vector<Word> label_words;
    for (const Word& word : line)
      if (!has_word(value_words, word)) label_words.push_back(word);
    // Checked after the operator is removed, so a line with nothing but a sign before its figure
    // counts as unlabelled.
    if (figures.size() > 1 || line_label.empty()) {
      unreadable();
      continue;
    }
    const bool opening = re().previous.match(line_label).has_value();
    const bool balance = opening || closing.match(line_label).has_value();
    if (balance && runs_past_its_figure(line_label, opening ? re().previous : closing)) {
      unreadable();
      continue;
    }
    std::optional<MoneyValue> value;
    std::optional<std::string> control;
    if (balance) {
      // A balance takes no operator. If one is printed before it, the value stays empty and the
      // line is reported.
      if (!op) value = money_value(figures, MONEY_CR_SUFFIX);
      control = std::string(opening ? OPENING_BALANCE : CLOSING_BALANCE);
    } else {
      value = money_value(value_words, MONEY_OPERATOR_TOTAL);
      // Payments are the debit side here, in keeping with row(), which puts figures read as
      // negative under debit.
      if (re().payments.match(line_label)) control = std::string(TOTAL_DEBITS);
    }
    if (!value) {
      unreadable();
      continue;
    }
    // Recorded for controls and components alike, so that read_pages() skips these figures on the
    // first page.
    out.used.emplace_back(figures.front().word_id);
    if (control) {
      out.controls.push_back(ReadControl{.control_id = *control, .value = *value, .label_words = label_words});
    } else {
      for (const Word& word : value_words) out.excluded.emplace_back(word, std::string(EXCLUDE_COMPONENT));
    }
    // Ends the walk at the closing balance; panel lines below it are left to read_pages().
    if (control && *control == CLOSING_BALANCE) {
      closed = true;
      break;
    }
  }
  // Without a previous balance there is no summary at all; with one but no closing balance, the
  // summary is there but incomplete.
  if (!opened) {
    out.findings.push_back(ReadFinding{.reason = "summary_not_found", .page = page});
  } else if (!closed) {
    unreadable();
  }
  return out;
}

// All or nothing: exclusions are collected in a pending list and handed over only if each figure
// on the line has a known label. One unknown figure returns false and leaves the caller's list
// untouched.
bool BmoMastercard::panel(const Line& line, const std::vector<Word>& figures, double width,
                          std::vector<Exclusion>& excluded) const {
  std::vector<Exclusion> pending;
  for (const Word& figure : figures) {
    const bool side = in_panel(figure, width);
    std::string text;
    // The label is made of the words to the figure's left on its own side of the page, so text
    // from the panel does not name a figure in the other part of the line.
    for (const Word& word : line) {
      if (in_panel(word, width) != side || word.x1 > figure.x0 || has_word(figures, word)) continue;
      if (!text.empty()) text += " ";
      text += word.text;
    }
    // Rewards are tested before the panel's labels. A figure with no label of its own is taken as
    // rewards when the one before it was.
    if (re().rewards.search(text) || (text.empty() && !pending.empty() && pending.back().second == EXCLUDE_REWARDS)) {
      pending.emplace_back(figure, std::string(EXCLUDE_REWARDS));
    } else if (re().panel.search(text)) {
      pending.emplace_back(figure, std::string(EXCLUDE_PANEL));
    } else {
      return false;
    }
  }
  excluded.insert(excluded.end(), pending.begin(), pending.end());
  return true;
}

// The caption is narrower than the figures under it, so its edges are widened on both sides; a
// figure must lie wholly within them.
std::vector<Word> Table::amount_words(const Line& line) const {
  std::vector<Word> out;
  for (const Word& word : line) {
    if (is_money_shaped(word.text) && word.x0 >= amount_x0 - AMOUNT_LEFT && word.x1 <= amount_x1 + AMOUNT_RIGHT)
      out.push_back(word);
  }
  return out;
}

// A caption line begins with DATE and holds the description caption. The amount caption may stand
// on the line itself or on the one just above, and its edges become the amount column.
std::optional<Table> captions(const Line& line, const Line& above) {
  if (line.empty()) return std::nullopt;
  const auto first_caption = [](const Line& words, const Regex& pattern) -> const Word* {
    for (const Word& word : words)
      if (pattern.match(trim(word.text))) return &word;
    return nullptr;
  };
  const Word* amount = first_caption(line, re().amount_caption);
  if (!amount && !above.empty()) {
    // Positive when the other line is higher on the page; a gap above the limit means that it
    // belongs to something else.
    const double d = above.front().mid_y() - line.front().mid_y();
    if (d > 0 && d <= CAPTION_GAP) amount = first_caption(above, re().amount_caption);
  }
  const Word* description = first_caption(line, re().description_caption);
  if (!amount || !description || trim(line.front().text).rfind("DATE", 0) != 0) return std::nullopt;
  return Table{.date_x0 = line.front().x0,
               .description_x0 = description->x0,
               .amount_x0 = amount->x0,
               .amount_x1 = amount->x1};
}

// Reads up to two dates from the start of the line: both in one word, one per word, or month and
// day as two words. It stops at the first word that is no date, so "Jan 5 GROCER" gives one.
std::vector<RowDate> dates(const Line& line) {
  std::vector<RowDate> out;
  if (line.empty()) return out;
  // The two dates share one word here, which is why row() removes duplicates when it gathers the
  // date words.
  if (auto both = re().two_dates.match(trim(line.front().text))) {
    out.push_back(RowDate{both->str(1), both->str(2), {line.front()}});
    out.push_back(RowDate{both->str(3), both->str(4), {line.front()}});
    return out;
  }
  std::size_t k = 0;
  while (k < line.size() && out.size() < 2) {
    const std::string text = trim(line[k].text);
    if (auto one = re().row_date.match(text)) {
      out.push_back(RowDate{one->str(1), one->str(2), {line[k]}});
      k += 1;
    } else if (k + 1 < line.size() && re().row_month.match(text) && re().row_day.match(trim(line[k + 1].text))) {
      auto month = re().row_month.match(text);
      out.push_back(RowDate{month->str(1), trim(line[k + 1].text), {line[k], line[k + 1]}});
      k += 2;
    } else {
      break;
    }
  }
  return out;
}

// Adds one row or one finding. A line needs two dates at the date column, one figure in the amount
// column and some description; words other than a close CR after the figure make it ambiguous.
void row(const Line& line, const Table& table, int page, const std::optional<Date>& start,
         const std::optional<Date>& end, std::vector<ReadRow>& rows, std::vector<ReadFinding>& findings) {
  const auto finding = [&](std::string_view reason) {
    findings.push_back(ReadFinding{.reason = std::string(reason), .page = page});
  };
  const std::vector<RowDate> found = dates(line);
  if (found.size() != 2 || std::abs(found.front().words.front().x0 - table.date_x0) > DATE_SLACK)
    return finding(AMBIGUOUS_ROW);
  std::vector<Word> date_words;
  for (const RowDate& date : found)
    for (const Word& word : date.words)
      if (!has_word(date_words, word)) date_words.push_back(word);
  const std::vector<Word> amounts = table.amount_words(line);
  const std::vector<Word> figures = money_shaped(line);
  // The second count covers the whole line, so an amount quoted in the description makes the row
  // ambiguous even though the amount column holds just one.
  if (amounts.size() != 1 || figures.size() != 1) return finding(AMBIGUOUS_ROW);
  const Word& figure = figures.front();
  std::vector<Word> after;
  for (const Word& word : line)
    if (word.x0 >= figure.x1 && word.word_id != figure.word_id) after.push_back(word);
  const Word* marker = nullptr;
  // The marker must follow the figure closely; farther off it counts as a stray word, and the row
  // is refused below.
  if (!after.empty() && re().cr.match(trim(after.front().text)) && after.front().x0 - figure.x1 <= CR_GAP)
    marker = &after.front();
  if (after.size() > (marker ? 1u : 0u)) return finding(AMBIGUOUS_ROW);
  std::vector<Word> figure_words{figure};
  if (marker) figure_words.push_back(*marker);
  std::vector<Word> description;
  for (const Word& word : line)
    if (!has_word(date_words, word) && !has_word(figure_words, word)) description.push_back(word);
  if (description.empty()) return finding(AMBIGUOUS_ROW);
  if (!start || !end) return finding("row_date_unreadable");
  // The second date is the one the row is dated by; the first is checked for presence and
  // otherwise unused.
  const RowDate& posting = found.back();
  // The printed dates have no year, so the period's two ends are needed to settle it. When no date
  // results, the reason that comes back is the finding.
  const auto [date, reason] =
      date_in_period(months().at(posting.month), digits_value(posting.day), *start, *end, 0);
  if (!date) return finding(reason);
  // The same words are read twice: the signed value chooses the side and the magnitude is stored.
  // A negative figure goes under debit; zero and positive ones go under credit.
  const auto signed_figure = money_value(figure_words, MONEY_CR_SUFFIX);
  const auto magnitude = money_value(figure_words, MONEY_CR_MAGNITUDE);
  if (!signed_figure || !magnitude) return finding(ROW_FIGURE_UNREADABLE);
  const bool debit = signed_figure->value().is_negative();
  rows.push_back(ReadRow::make(ReadRowFields{
      .page = page,
      .date = DateValue::make({*date, posting.words, std::string(DATE_RULE)}),
      .description = reader_kit::text_value(line_text(description), description, TEXT_AS_PRINTED),
      .debit = debit ? magnitude : std::nullopt,
      .credit = debit ? std::nullopt : magnitude,
      .words = line,
  }));
}

// Joins a line to the last row when that row is on this page and the line starts at the
// description column; otherwise the line is dropped without a finding.
void continuation(const Line& line, const Table& table, int page, std::vector<ReadRow>& rows) {
  if (rows.empty() || rows.back().page() != page || line.empty()) return;
  if (std::abs(line.front().x0 - table.description_x0) > WRAP_SLACK) return;
  const ReadRow& last = rows.back();
  std::vector<Word> description_words = last.description().words().copies();
  description_words.insert(description_words.end(), line.begin(), line.end());
  std::vector<Word> words = last.words();
  words.insert(words.end(), line.begin(), line.end());
  // The row is built anew from the old one, with the lines kept apart: "GROCER" and "TORONTO ON"
  // become "GROCER | TORONTO ON".
  ReadRow next = ReadRow::make(ReadRowFields{
      .page = last.page(),
      .date = last.date(),
      .description = reader_kit::text_value(last.description().value() + " | " + line_text(line), description_words,
                                            TEXT_AS_PRINTED),
      .debit = last.debit(),
      .credit = last.credit(),
      .words = words,
  });
  // The reference last points at this element, so the new row has to be complete before it is
  // replaced.
  rows.back() = std::move(next);
}

// The tolerance is at least the marker's own, so that "Page", "2", "of" and "4" come together even
// when they sit at slightly different heights.
std::vector<std::pair<int, int>> markers(const PageWords& page, std::string_view acquisition) {
  const double tolerance = std::max(MARKER_TOLERANCE, ocr_route(acquisition) ? LINE_TOLERANCE_OCR : 0.0);
  std::vector<std::pair<int, int>> out;
  for (const Line& line : rows_by_y(page.words, tolerance)) {
    if (auto found = re().page_marker.match(norm(line_text(line))))
      out.emplace_back(digits_value(found->str(1)), digits_value(found->str(2)));
  }
  return out;
}

// Complete in one of two ways: each page is marked with its own position and the right total, or
// every page has one marker and the gaps lie before the transactions begin. A run without any
// marker is not accepted.
bool pages_complete(const std::vector<PageWords>& pages, std::string_view acquisition) {
  std::vector<std::vector<std::pair<int, int>>> marks;
  for (const PageWords& page : pages) marks.push_back(markers(page, acquisition));
  const bool any = std::any_of(marks.begin(), marks.end(), [](const auto& m) { return !m.empty(); });
  if (!any) return false;
  bool exact = true;
  for (std::size_t p = 0; p < pages.size() && exact; ++p) {
    // A notice page may go without a marker; any other unmarked page breaks the exact count.
    if (marks[p].empty()) {
      exact = notice_page(lines(pages[p].words, acquisition));
    } else {
      for (const auto& [n, m] : marks[p])
        exact = exact && n == static_cast<int>(p + 1) && m == static_cast<int>(pages.size());
    }
  }
  if (exact) return true;
  std::set<int> totals;
  std::vector<int> present;
  std::vector<int> opening;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // The second way relies on the markers alone, so a page with none or with two ends it.
    if (marks[p].size() != 1) return false;
    totals.insert(marks[p].front().second);
    present.push_back(marks[p].front().first);
    const auto page_lines = lines(pages[p].words, acquisition);
    if (std::any_of(page_lines.begin(), page_lines.end(),
                    [](const Line& line) { return re().table_opens.match(line_text(line)).has_value(); }))
      opening.push_back(marks[p].front().first);
  }
  // One shared total and a single page that opens the transaction table are needed; otherwise the
  // gaps cannot be judged.
  if (totals.size() != 1 || opening.size() != 1) return false;
  const std::set<int> unique(present.begin(), present.end());
  if (unique.size() != present.size()) return false;
  // Pages 1, 3 and 4 of 4 with the table opening on 3 are accepted, as 2 comes before it. If the
  // table opens on 1, the missing 2 may hold rows and the result is false.
  for (int n = 1; n <= *totals.begin(); ++n) {
    if (!unique.count(n) && n >= opening.front()) return false;
  }
  return true;
}

// The product is taken from the first page that prints it, but the account and the period come
// from the first page alone.
ReadIdentity identity(const std::vector<PageWords>& pages, std::string_view acquisition) {
  ReadIdentity out;
  const PageWords& first = pages.front();
  out.institution = institution(first, acquisition);
  for (const PageWords& page : pages) {
    for (const Line& line : lines(page.words, acquisition)) {
      if (auto found = search_line(line, re().product)) {
        out.product = reader_kit::text_value(found->match.str(0), found->words, TEXT_AS_PRINTED);
        break;
      }
    }
    if (out.product) break;
  }
  for (const Line& line : lines(first.words, acquisition)) {
    if (!out.account_label) {
      if (auto found = search_line(line, re().account))
        out.account_label = reader_kit::text_value(found->match.str(1), found->words, TEXT_AS_PRINTED);
    }
    if (!out.period_start) {
      if (auto found = search_line(line, re().period)) {
        const Match& m = found->match;
        // Both dates must exist in the calendar before either is set, so the period is whole or
        // absent. A line with an impossible date is passed over and a later one may supply it.
        if (calendar_ok(m.str(3), m.str(1), m.str(2)) && calendar_ok(m.str(6), m.str(4), m.str(5))) {
          out.period_start =
              DateValue::make({calendar(m.str(3), m.str(1), m.str(2)), found->words, std::string(PERIOD_RULE)});
          out.period_end =
              DateValue::make({calendar(m.str(6), m.str(4), m.str(5)), found->words, std::string(PERIOD_RULE)});
        }
      }
    }
  }
  return out;
}

// Needs at least one page. The order of tests for each line matters: summary figures are skipped
// first, then come captions, dated rows, section totals, rate and earned boxes and the panel, and
// what is left becomes a finding.
ParsedStatement BmoMastercard::read_pages(const std::vector<PageWords>& pages, std::string_view acquisition) const {
  const PageWords& first = pages.front();
  ParsedStatement out;
  out.identity = identity(pages, acquisition);
  const Summary read_summary = summary(first.words, first.width, acquisition, first.number);
  out.controls = read_summary.controls;
  out.read_findings = read_summary.findings;
  out.excluded = read_summary.excluded;
  const std::optional<Date> start =
      out.identity.period_start ? std::optional<Date>(out.identity.period_start->value()) : std::nullopt;
  const std::optional<Date> end =
      out.identity.period_end ? std::optional<Date>(out.identity.period_end->value()) : std::nullopt;
  // Missing pages are reported, but the pages at hand are still read.
  if (!pages_complete(pages, acquisition))
    out.read_findings.push_back(ReadFinding{.reason = std::string(STATEMENT_PAGES_MISSING), .page = first.number});
  auto& findings = out.read_findings;
  auto& excluded = out.excluded;
  const auto finding = [&](std::string_view reason, int page) {
    findings.push_back(ReadFinding{.reason = std::string(reason), .page = page});
  };
  for (const PageWords& page : pages) {
    out.pages.push_back(page.number);
    const bool first_page = page.number == first.number;
    const std::vector<Line> plain_lines = lines(page.words, acquisition);
    if (notice_page(plain_lines)) {
      // Words with a digit are set aside so the notice's numbers stay accounted for; nothing on
      // the page is read as a row.
      for (const Word& word : page.words) {
        if (std::any_of(word.text.begin(), word.text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
          excluded.emplace_back(word, std::string(EXCLUDE_NOTICE));
      }
      continue;
    }
    const std::vector<Line> page_lines = first_page ? first_page_lines(page, acquisition) : plain_lines;
    // Starts empty on each page: a continued table is read only where its captions are printed
    // again.
    std::optional<Table> table;
    std::optional<double> earned_x1;
    bool ended = false;
    Line above;
    for (const Line& line : page_lines) {
      std::vector<Word> figures;
      for (const Word& word : line) {
        // These figures already stand in the summary's controls or exclusions.
        if (first_page && has_id(read_summary.used, word.word_id)) continue;
        if (is_money_shaped(word.text)) figures.push_back(word);
      }
      // Must run before the next line overwrites above, which has to hold the previous line for
      // the amount caption.
      const std::optional<Table> caption = captions(line, above);
      above = line;
      if (caption) {
        table = caption;
        if (std::find(out.transaction_pages.begin(), out.transaction_pages.end(), page.number) ==
            out.transaction_pages.end())
          out.transaction_pages.push_back(page.number);
        continue;
      }
      const std::string text = line_text(line);
      const auto exclude_all = [&](std::string_view rule) {
        for (const Word& figure : figures) excluded.emplace_back(figure, std::string(rule));
      };
      // Once the list has ended, panel boxes printed below it may be recognised again on the first
      // page.
      if (table && re().table_ends.search(norm(text))) ended = true;
      if (re().earned_caption.search(text)) {
        // Takes the right edge of the last word that is not blank, since the figures beneath are
        // aligned to it.
        for (auto it = line.rbegin(); it != line.rend(); ++it) {
          if (!trim(it->text).empty()) {
            earned_x1 = it->x1;
            break;
          }
        }
      }
      if (figures.empty()) {
        // A line without figures closes the earned column, so that amounts farther down are not
        // matched to an old edge.
        if (earned_x1 && !re().earned_caption.search(text)) earned_x1.reset();
        // A date without a figure is probably a row whose amount was lost, so it is reported and
        // not joined to the row above.
        if (table && !dates(line).empty()) {
          finding(UNREADABLE_LINE, page.number);
        } else if (table) {
          continuation(line, *table, page.number, out.rows);
        }
        continue;
      }
      // Comes before the tests for boxes, so a purchase whose description contains a word like
      // "rewards" still becomes a row.
      if (table && !dates(line).empty()) {
        row(line, *table, page.number, start, end, out.rows, findings);
        continue;
      }
      if (table && re().section_total.match(text)) {
        exclude_all(EXCLUDE_SECTION_TOTAL);
        continue;
      }
      if (first_page && re().interest_box_total.match(text)) {
        exclude_all(EXCLUDE_RATE_TABLE);
        continue;
      }
      // A recognised box may hold a rate with its label ("Purchases 19.9900%"): its
      // pieces between blanks are the printed words.
      const std::vector<Word> pieces = reader_kit::split_at_blanks(line);
      if (std::any_of(pieces.begin(), pieces.end(), [](const Word& w) { return re().rate.match(trim(w.text)).has_value(); })) {
        exclude_all(EXCLUDE_RATE_TABLE);
        continue;
      }
      // All the line's figures must sit under the earned caption; one elsewhere sends the line on
      // to the later tests.
      if (earned_x1 && std::all_of(figures.begin(), figures.end(), [&](const Word& figure) {
            return std::abs(figure.x1 - *earned_x1) <= EARNED_SLACK;
          })) {
        exclude_all(EXCLUDE_EARNED);
        continue;
      }
      // While the first page's table is open, the panel's labels are not tried, so a figure among
      // the transactions cannot be set aside by a chance word.
      if (first_page && (!table || ended)) {
        if (panel(line, figures, page.width, excluded)) continue;
        // The first engine may box a panel's figure with its label ("Rewards points this
        // period $12.50"): read between its blanks, the line is the panel line printed.
        if (ocr_route(acquisition)) {
          const Line pieces = reader_kit::split_at_blanks(line);
          std::vector<Word> piece_figures;
          for (const Word& piece : pieces) {
            if (!has_id(read_summary.used, piece.word_id) && is_money_shaped(piece.text)) {
              piece_figures.push_back(piece);
            }
          }
          // Tried only if the split gave more words than before; otherwise it would repeat the
          // test that just failed.
          if (pieces.size() > line.size() && panel(pieces, piece_figures, page.width, excluded)) continue;
        }
      }
      // A figure in the amount column points to a lost transaction on this line; one elsewhere is
      // reported against the page.
      if (table && !table->amount_words(line).empty()) {
        finding(UNREADABLE_LINE, page.number);
      } else {
        finding(PAGE_NOT_READ, page.number);
      }
    }
  }
  if (out.transaction_pages.empty()) findings.push_back(ReadFinding{.reason = "no_transaction_page"});
  return out;
}

// Gives one statement for each run of pages. Page numbers have to increase through the document,
// because the runs are cut by comparing them.
std::vector<ParsedStatement> BmoMastercard::read(const WordDocument& document) const {
  const std::string acquisition = document.acquisition;
  std::vector<int> starts;
  for (const PageWords& page : document.pages) {
    if (summary_repeated(page.words, page.width, acquisition)) {
      starts.push_back(page.number);
      continue;
    }
    // A marker such as "Page 1 of 4" opens a statement even when its summary could not be
    // recognised.
    const auto found = markers(page, acquisition);
    if (std::any_of(found.begin(), found.end(), [](const auto& marker) { return marker.first == 1; }))
      starts.push_back(page.number);
  }
  std::vector<ParsedStatement> out;
  if (document.pages.empty()) return out;
  // The first page always opens a run, whether or not it carries a sign of one.
  if (starts.empty() || starts.front() != document.pages.front().number)
    starts.insert(starts.begin(), document.pages.front().number);
  // An end mark past the last page closes the final run: six pages with starts at 1 and 4 give 1,
  // 4, 7, and so pages 1 to 3 and 4 to 6.
  starts.push_back(document.pages.back().number + 1);
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    std::vector<PageWords> pages;
    for (const PageWords& page : document.pages)
      if (page.number >= starts[i] && page.number < starts[i + 1]) pages.push_back(page);
    if (!pages.empty()) out.push_back(read_pages(pages, acquisition));
  }
  return out;
}

namespace {

// The interest box under the panel: each balance type's line, printed with its rate,
// gives that type's interest, and its total line adds them. Only the statement's first
// page prints the box.
void add_interest_box(std::vector<Restatement>& restatements) {
  // The label is a pattern for the line's words, as in "Purchases 19.9900%". The shared block name
  // ties these lines to the total below, and the region is the rule under which read_pages() set
  // their figures aside.
  restatements.push_back({.label = ".+ \\d{1,2}\\.\\d{4,}%?",
                          .restates = Restates::kBlockLine,
                          .first_page = true,
                          .region = std::string(EXCLUDE_RATE_TABLE),
                          .block = "interest"});
  restatements.push_back({.label = "Total interest charges",
                          .restates = Restates::kBlockTotal,
                          .first_page = true,
                          .region = std::string(EXCLUDE_RATE_TABLE),
                          .block = "interest"});
}

// The summary generation's panel and stub on page 1, then each holder's subtotal. A
// component is read from the summary panel alone: the interest box under it names
// purchases and cash advances too. The operator word printed before a component is its
// sign: a component printed with the other operator is none of these lines. The panel's
// own total is held by its arithmetic: the previous balance with every component.
std::vector<Restatement> summary_restatements() {
  // The closing label appears twice: one entry is bound to the closing balance region, the other
  // has no region. The component region matches the rule summary() uses when it sets such figures
  // aside.
  std::vector<Restatement> restatements = {
      {.label = "Previous balance, .+", .restates = Restates::kOpeningBalance},
      {.label = "Total balance|New balance",
       .restates = Restates::kSummaryBalance,
       .region = std::string(CLOSING_BALANCE)},
      {.label = "Total balance|New balance", .restates = Restates::kClosingBalance},
      {.label = "Payments and credits(?: -)?", .restates = Restates::kCreditPart},
      {.label = "(?:Purchases and other charges|Cash advances|Interest charges|Fees(?: charged)?)(?: \\+)?",
       .restates = Restates::kDebitPart,
       .region = std::string(EXCLUDE_COMPONENT)},
      {.label = "Subtotal for .+", .restates = Restates::kSectionNet}};
  add_interest_box(restatements);
  return restatements;
}

// The statement-date generation's panel on page 1, each phrase one box, then each
// holder's subtotal.
std::vector<Restatement> statement_date_restatements() {
  // Follows this layout's patterns: "total" may stand inside the previous balance's label, and
  // text may follow "New Balance".
  std::vector<Restatement> restatements = {
      {.label = "Previous (?:total )?balance, .+", .restates = Restates::kOpeningBalance},
      {.label = "New Balance(?: .+)?", .restates = Restates::kClosingBalance},
      {.label = "Payments and credits(?: -)?", .restates = Restates::kCreditPart},
      {.label = "(?:Purchases and other charges|Cash advances|Interest charges|Fees(?: charged)?)(?: \\+)?",
       .restates = Restates::kDebitPart,
       .region = std::string(EXCLUDE_COMPONENT)},
      {.label = "Subtotal for .+", .restates = Restates::kSectionNet}};
  add_interest_box(restatements);
  return restatements;
}

}  // namespace

// The two functions hold a bare pointer to this object, so it has to outlive the Reader. The
// required controls are the three that summary() can produce.
Reader BmoMastercard::reader() const {
  const BmoMastercard* self = this;
  return Reader{
      .id = id,
      .institution = "bmo",
      .doc_kind = DocKind::kCardStatement,
      .status = status,
      .acquisitions = acquisitions,
      .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits},
      .page_controls = false,
      .period_join = PeriodJoin::kNextDay,
      .masthead_ocr = false,
      .detect = [self](const WordDocument& document) { return self->detect(document); },
      .read = [self](const WordDocument& document) { return self->read(document); },
      .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period},
      .page_numbering = page_n_of_m(),
      .restatements = generation == GENERATION_SUMMARY ? summary_restatements() : statement_date_restatements(),
  };
}

// One object for each pair of layout and acquisition. The text-layer routes are served for the
// summary layout alone, and the last object is the one marked supported.
const BmoMastercard READER{"bmo-mastercard-statement-text-g1", std::string(GENERATION_SUMMARY),
                           {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
                           SupportStatus::kExperimental};
const BmoMastercard OCR_READER{"bmo-mastercard-statement-ocr-g1", std::string(GENERATION_SUMMARY),
                               {Acquisition::kOcr}, SupportStatus::kExperimental};
const BmoMastercard ROUTE_READER{"bmo-mastercard-statement-refused-text-ocr-g1", std::string(GENERATION_SUMMARY),
                                 {Acquisition::kOcrTextLayerRefused}, SupportStatus::kExperimental};
const BmoMastercard G2_OCR_READER{"bmo-mastercard-statement-ocr-g2", std::string(GENERATION_STATEMENT_DATE),
                                  {Acquisition::kOcr}, SupportStatus::kExperimental};
const BmoMastercard G2_ROUTE_READER{"bmo-mastercard-statement-refused-text-ocr-g2",
                                    std::string(GENERATION_STATEMENT_DATE), {Acquisition::kOcrTextLayerRefused},
                                    SupportStatus::kSupported};

// Defined after the objects above because reader() copies their fields, and constants in one
// source file are initialised in the order they are written.
const Reader REGISTERED_READER = READER.reader();
const Reader REGISTERED_OCR_READER = OCR_READER.reader();
const Reader REGISTERED_ROUTE_READER = ROUTE_READER.reader();
const Reader REGISTERED_G2_OCR_READER = G2_OCR_READER.reader();
const Reader REGISTERED_G2_ROUTE_READER = G2_ROUTE_READER.reader();

}  // namespace cw::bmo_card
