// Page 1's identity, the "Account summary" panel (opening and closing balance, every
// other listed figure excluded), and the figures that are neither rows nor controls:
// payment facts, the limit table and the interest table.
#include <algorithm>
#include <set>

#include "engine/core/regex.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"
#include "engine/readers/pcfinancial/internal/pcfinancial_card.h"
#include "engine/core/unicode.h"

namespace cw::pcfinancial_card {
namespace {

// Reads one page by the position of its words: identity returns its own record, while summary,
// facts and interest append to the caller's Reading. summary turns the two balances into controls
// and puts the panel's other listed figures in excluded. facts has to run after it, because it
// passes over the words already held there and would otherwise judge them again. The account
// label, summary and facts all hang on the left edge given by panel_x0, whereas interest works
// from its own caption. Heights grow up the page, so a smaller y is further down.
const Regex& MASTHEAD() {
  static const Regex pattern(R"(President.?sChoiceFinancial)");
  return pattern;
}

// Groups 1 to 3 are the start's month, day and year, groups 4 to 6 the end's. Only the first three
// letters of a month are captured, so "January15,2024-Feb.14.2024" gives Jan, 15, 2024 and Feb,
// 14, 2024.
const Regex& PERIOD() {
  static const Regex pattern(
      R"(^([A-Z][a-z]{2})[a-z]*\.?(\d{1,2})[.,](\d{4})-([A-Z][a-z]{2})[a-z]*\.?(\d{1,2})[.,](\d{4})$)");
  return pattern;
}

const Regex& CARD_NUMBER() {
  static const Regex pattern(R"(^\d{16}$)");
  return pattern;
}

// Captions that may carry the panel's list on below the closing balance; the first caption there
// that is not one of these ends the list.
const Regex& AFTER_CLOSING() {
  static const Regex pattern(R"(^(pastdueamount|overlimitamount|minimumpayment)$)");
  return pattern;
}

// Each caption stands with and without its colon because the lookup is by exact text.
const std::set<std::string>& FACTS_LOWER() {
  static const std::set<std::string> names = {"statementbalance:", "statementbalance", "minimumpayment:",
                                              "minimumpayment",    "amountpaid:",      "amountpaid"};
  return names;
}
const std::set<std::string>& LIMITS_LOWER() {
  static const std::set<std::string> names = {"available", "cashlimit", "creditlimit", "limit"};
  return names;
}
const std::set<std::string>& INTEREST_RATE_CAPTIONS_LOWER() {
  static const std::set<std::string> names = {"interestrate", "annual", "daily"};
  return names;
}
const std::set<std::string>& INTEREST_KINDS_LOWER() {
  static const std::set<std::string> names = {"purchases", "cashadvances", "conveniencecheques", "balancetransfers",
                                              "fees"};
  return names;
}

// substr stops at the end of the text, so a text shorter than the prefix compares unequal and does
// not throw.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

TextValue text_value(std::string text, const Word& word) {
  return TextValue::make({.value = std::move(text), .words = {word}, .rule = std::string(TEXT_RULE)});
}

// Words top of the page first; equal heights keep the page's order.
std::vector<Word> top_first(std::vector<Word> words) {
  // A larger mid_y is higher on the page, so a word at 700 comes before one at 650.
  std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.mid_y() > b.mid_y(); });
  return words;
}

// Sets both dates or neither. A value that fails leaves the record untouched, so a later period
// caption on the page can still fill it.
void read_period(const std::vector<Word>& values, ReadIdentity& out) {
  const std::optional<Match> found = PERIOD().fullmatch(compact_text(values));
  if (!found) return;
  // The pattern takes any capital and two small letters, so a group that is no month is stopped by
  // this lookup.
  const std::optional<int> month1 = MONTHS_TITLE.find(found->str(1));
  const std::optional<int> month2 = MONTHS_TITLE.find(found->str(4));
  if (!month1 || !month2) return;
  const std::optional<Date> start =
      make_date(digits_value(found->str(3)), static_cast<unsigned>(*month1),
                static_cast<unsigned>(digits_value(found->str(2))));
  const std::optional<Date> end =
      make_date(digits_value(found->str(6)), static_cast<unsigned>(*month2),
                static_cast<unsigned>(digits_value(found->str(5))));
  // A period of a single day passes; one that ends before it starts is dropped.
  if (!start || !end || *start > *end) return;
  out.period_start = DateValue::make({.value = *start, .words = values, .rule = std::string(PERIOD_RULE)});
  out.period_end = DateValue::make({.value = *end, .words = values, .rule = std::string(PERIOD_RULE)});
}

}  // namespace

ReadIdentity identity(const PageWords& page) {
  ReadIdentity out{};
  for (const Line& line : rows_by_y(page.words, LINE_TOLERANCE)) {
    for (std::size_t position = 0; position < line.size(); ++position) {
      const Word& word = line[position];
      // The first masthead word wins, and the product is looked for only at that moment, relative
      // to that word.
      if (!out.institution && MASTHEAD().search(compact_text({word}))) {
        out.institution = text_value(std::string(INSTITUTION), word);
        std::vector<const Word*> products;
        for (const Word& candidate : page.words) {
          // The product name must start lower than the masthead, by no more than PRODUCT_BAND, and
          // must reach to the right of the masthead's left edge.
          if (compact_text({candidate}).find("Mastercard") != std::string::npos &&
              word.y0 - PRODUCT_BAND <= candidate.y0 && candidate.y0 < word.y0 && candidate.x1 > word.x0) {
            products.push_back(&candidate);
          }
        }
        // Two candidates in the band leave the product empty, since nothing here tells which one
        // is meant.
        if (products.size() == 1) out.product = text_value(norm(products.front()->text), *products.front());
      }
      // The value is everything to the right of the caption on the same line, and PERIOD must
      // match all of it. A caption that ends its line has no value and is skipped.
      if (!out.period_start && lower(word) == PERIOD_CAPTION_LOWER && position + 1 < line.size()) {
        read_period(std::vector<Word>(line.begin() + static_cast<std::ptrdiff_t>(position) + 1, line.end()), out);
      }
    }
  }
  if (const std::optional<double> panel = panel_x0(page)) {
    const auto caption = std::find_if(page.words.begin(), page.words.end(),
                                      [](const Word& word) { return lower(word) == SUMMARY_LOWER; });
    std::vector<const Word*> numbers;
    for (const Word& word : page.words) {
      // The card number sits at the panel's left edge, below the summary caption and less than
      // CARD_NUMBER_BAND under it. It must be sixteen digits held in one word.
      if (std::abs(word.x0 - *panel) <= PANEL_SLACK && caption->y0 - CARD_NUMBER_BAND < word.y0 &&
          word.y0 < caption->y0 && CARD_NUMBER().fullmatch(compact_text({word}))) {
        numbers.push_back(&word);
      }
    }
    // As with the product, none or several candidates leave the label unset.
    if (numbers.size() == 1) out.account_label = text_value(compact_text({*numbers.front()}), *numbers.front());
  }
  return out;
}

// Works in three stages: list the captions, pair each with a figure, then record. A failure in the
// first two stages adds one finding and leaves controls and excluded as they were.
void summary(const PageWords& page, Reading& reading) {
  // The lambda returns nothing, so "return finding(...)" both records the reason and leaves the
  // function.
  const auto finding = [&](std::string_view reason, std::optional<std::string> detail = std::nullopt) {
    reading.findings.push_back(ReadFinding{.reason = std::string(reason), .page = page.number, .detail = detail});
  };
  const std::optional<double> panel = panel_x0(page);
  if (!panel) return finding(SUMMARY_NOT_FOUND);
  std::vector<Word> captions;
  for (const Word& word : page.words) {
    if (std::abs(word.x0 - *panel) <= PANEL_SLACK && !is_money_shaped(word.text)) captions.push_back(word);
  }
  captions = top_first(std::move(captions));
  std::vector<std::string> names;
  for (const Word& word : captions) names.push_back(lower(word));
  // Exactly one of each is needed: the searches below then cannot miss, and there is no doubt
  // which line is a balance.
  if (std::count(names.begin(), names.end(), OPENING_LOWER) != 1 ||
      std::count(names.begin(), names.end(), CLOSING_LOWER) != 1) {
    return finding(SUMMARY_LINE_UNREADABLE);
  }
  const std::size_t top = static_cast<std::size_t>(std::find(names.begin(), names.end(), OPENING_LOWER) - names.begin());
  const std::size_t bottom =
      static_cast<std::size_t>(std::find(names.begin(), names.end(), CLOSING_LOWER) - names.begin());
  // Holds indices into captions and names, which run in parallel. With opening, "as of", "+", "-",
  // closing, minimum payment and a foreign caption at 0 to 6, listed ends as 0, 2, 3, 4, 5.
  std::vector<std::size_t> listed = {top};
  for (std::size_t k = top + 1; k < captions.size(); ++k) {
    const std::string& name = names[k];
    // An "as of" line directly under the opening balance has no figure of its own, so listing it
    // would upset the pairing. Once another line is listed, the same text is treated as an unknown
    // caption.
    if (k < bottom && starts_with(name, AS_OF_LOWER) && listed.size() == 1) continue;
    // Between the two balances a caption must carry its sign; an unknown one refuses the whole
    // panel, as the list can no longer be relied on.
    if (k < bottom && !starts_with(name, "+") && !starts_with(name, "-")) return finding(SUMMARY_LINE_UNREADABLE, "caption");
    if (k > bottom && !AFTER_CLOSING().fullmatch(name)) break;
    listed.push_back(k);
  }
  // The figures are sought from just above the first listed caption to just below the last,
  // widened by the gap that a pair is allowed.
  const double y_top = captions[listed.front()].mid_y() + PANEL_PAIR_GAP;
  const double y_bottom = captions[listed.back()].mid_y() - PANEL_PAIR_GAP;
  std::vector<Word> figures;
  for (const Word& word : page.words) {
    if (word.x0 >= *panel + PANEL_FIGURE_OFFSET && is_money_shaped(word.text) && word.mid_y() >= y_bottom &&
        word.mid_y() <= y_top) {
      figures.push_back(word);
    }
  }
  figures = top_first(std::move(figures));
  // Captions and figures are both sorted from the top, so they pair by rank. Equal counts and the
  // height check on each pair keep a missing or extra figure from shifting amounts onto a
  // neighbour's caption.
  bool paired = figures.size() == listed.size();
  for (std::size_t k = 0; paired && k < listed.size(); ++k) {
    paired = std::abs(captions[listed[k]].mid_y() - figures[k].mid_y()) <= PANEL_PAIR_GAP;
  }
  if (!paired) return finding(SUMMARY_LINE_UNREADABLE, "pairing");
  for (std::size_t k = 0; k < listed.size(); ++k) {
    const std::size_t position = listed[k];
    // Component lines are kept as excluded figures, so that they are accounted for without
    // becoming controls.
    if (position != top && position != bottom) {
      reading.excluded.emplace_back(figures[k], std::string(EXCLUDE_COMPONENT));
      continue;
    }
    // Unlike the failures above, an unreadable balance costs only its own control; the loop goes
    // on and the other balance can still be recorded.
    std::optional<MoneyValue> value = money_value(figures[k], MONEY_SPACED_SYMBOL);
    if (!value) {
      finding(SUMMARY_LINE_UNREADABLE);
      continue;
    }
    reading.controls.push_back(ReadControl{.control_id = std::string(position == top ? OPENING_BALANCE : CLOSING_BALANCE),
                                           .value = std::move(*value),
                                           .label_words = {captions[position]}});
  }
}

void facts(const PageWords& page, Reading& reading) {
  const std::optional<double> panel = panel_x0(page);
  if (!panel) return;
  std::set<SharedText> listed;
  // Words are told apart by id and not by text, because the same amount may be printed more than
  // once on the page.
  for (const auto& [word, rule] : reading.excluded) listed.insert(word.word_id);
  for (const ReadControl& control : reading.controls) {
    // The control's value is a variant, so one that holds something other than money adds no words
    // here.
    if (const MoneyValue* value = std::get_if<MoneyValue>(&control.value)) {
      for (const Word& word : value->words()) listed.insert(word.word_id);
    }
  }
  std::optional<double> limits_y;
  int limit_captions = 0;
  for (const Word& word : page.words) {
    if (std::abs(word.x0 - *panel) <= PANEL_SLACK && starts_with(lower(word), LIMITS_CAPTION_LOWER)) {
      ++limit_captions;
      limits_y = word.y0;
    }
  }
  // Without exactly one limits caption the limit table has no certain place and is left alone; the
  // payment facts are still read.
  if (limit_captions != 1) limits_y.reset();
  for (const Line& line : rows_by_y(page.words, LINE_TOLERANCE)) {
    std::vector<Word> in_panel;
    for (const Word& word : line) {
      if (word.x0 >= *panel - PANEL_SLACK) in_panel.push_back(word);
    }
    // Starts at the second word, since a figure needs a word on its left to serve as its label.
    for (std::size_t i = 1; i < line.size(); ++i) {
      const Word& word = line[i];
      if (!is_money_shaped(word.text) || listed.count(word.word_id)) continue;
      const Word& label = line[i - 1];
      // A payment fact is named by the word directly before it, and that label must start to the
      // left of the panel, which keeps the panel's own captions out.
      if (FACTS_LOWER().count(lower(label)) && label.x0 < *panel - PANEL_SLACK) {
        reading.excluded.emplace_back(word, std::string(EXCLUDE_PAYMENT_FACT));
        continue;
      }
      const bool inside = std::any_of(in_panel.begin(), in_panel.end(),
                                      [&](const Word& other) { return other.word_id == word.word_id; });
      // The row must lie below the limits caption, at most LIMITS_BAND under it, and its first
      // word within the panel names the limit. The test of inside comes before front(), as it
      // proves that in_panel holds a word.
      if (limits_y && inside && *limits_y - word.y0 > 0 && *limits_y - word.y0 <= LIMITS_BAND &&
          LIMITS_LOWER().count(lower(in_panel.front()))) {
        reading.excluded.emplace_back(word, std::string(EXCLUDE_LIMITS));
      }
    }
  }
}

void interest(const PageWords& page, Reading& reading) {
  const std::vector<Line> lines = rows_by_y(page.words, LINE_TOLERANCE);
  const auto caption_line = std::find_if(lines.begin(), lines.end(), [](const Line& line) {
    return lower(line).find(INTEREST_CAPTION_LOWER) != std::string::npos;
  });
  if (caption_line == lines.end()) return;
  // The line as a whole can match when no single word does; head is needed for its height, so a
  // caption spread over several words ends the reading.
  const auto head = std::find_if(caption_line->begin(), caption_line->end(), [](const Word& word) {
    return lower(word).find(INTEREST_CAPTION_LOWER) != std::string::npos;
  });
  if (head == caption_line->end()) return;
  std::optional<double> right;
  // The table's right edge is the furthest end of a rate caption on the caption line or the next
  // one: ends at 210 and 250 give 250, plus INTEREST_EDGE.
  for (auto line = caption_line; line != lines.end() && line <= caption_line + 1; ++line) {
    for (const Word& word : *line) {
      if (INTEREST_RATE_CAPTIONS_LOWER().count(lower(word))) right = std::max(right.value_or(word.x1), word.x1);
    }
  }
  if (!right) return;
  *right += INTEREST_EDGE;
  bool started = false;
  for (auto line = caption_line + 1; line != lines.end(); ++line) {
    std::vector<Word> inside;
    std::vector<Word> text;
    for (const Word& word : *line) {
      if (word.x0 >= *right) continue;
      inside.push_back(word);
      // Amounts and percentages are left out of text, so a row reduces to its caption words and
      // can be tested for a single known kind.
      if (!is_money_shaped(word.text) && word.text.find('%') == std::string::npos) text.push_back(word);
    }
    // A line that holds nothing but figures, or nothing left of the edge, neither belongs to a
    // kind nor ends the table.
    if (text.empty()) continue;
    if (text.size() == 1 && INTEREST_KINDS_LOWER().count(lower(text.front()))) {
      started = true;
      for (const Word& word : inside) {
        if (is_money_shaped(word.text) && word.x0 > text.front().x1) {
          reading.excluded.emplace_back(word, std::string(EXCLUDE_INTEREST));
        }
      }
      continue;
    }
    // Other text is tolerated as table heading only before the first kind row and within
    // INTEREST_HEAD of the caption. After a kind row, the first such line ends the table.
    if (started || head->y0 - line->front().y0 > INTEREST_HEAD) return;
  }
}

}  // namespace cw::pcfinancial_card
