// Page 1's figures: the summary panel's four controls in the card account's terms,
// and every other figure named by its printed label (summary components, the amount
// due, credit limit, rewards, the payment slip). A figure no label names is left to
// the coverage check.
#include <algorithm>
#include <array>

#include "engine/core/unicode.h"
#include "engine/readers/cibc/internal/cibc_card.h"
#include "engine/readers/grammar.h"

namespace cw::cibc_card {
namespace {

// Compacted labels without operators, compared as whole labels: "Interest" is a component,
// "Interestcharges" is not.
constexpr std::array<std::string_view, 6> COMPONENTS = {"Payments",     "Othercredits", "Purchases",
                                                        "Cashadvances", "Interest",     "Fees"};

// Searched inside the label and without regard to case, so text around "minimum payment" does not
// matter. "Amount due" counts only at the start of the label.
const Regex& DUE() {
  static const Regex pattern(R"((?i)minimumpayment|^amountdue|thisamountby)");
  return pattern;
}

const Regex& LIMIT() {
  static const Regex pattern(R"(^(Credit)?[Ll]imit$|^Available(credit)?$)");
  return pattern;
}

// On the text route the printed operator is required, which keeps loose patterns such as
// ".+amount-" from taking other labels. REWARDS_OCR drops that demand because a recogniser can
// lose the operator.
const Regex& REWARDS() {
  static const Regex pattern(
      R"((?i)^(asatlaststatement\+|.+cardpurchases\+|.*rewards[+=]|(\d%)?cashback\+|totalcashback=|.+amount-)$)");
  return pattern;
}

const Regex& REWARDS_OCR() {
  static const Regex pattern(
      R"((?i)^(asatlaststatement|.+cardpurchases|.*rewards|(\d%)?cashback|totalcashback|.+amount)$)");
  return pattern;
}

const Regex& SLIP_BALANCE() {
  static const Regex pattern(R"(^Newbalance$)");
  return pattern;
}

// The two string literals join into one alternation of full and short month names. A date alone
// says little about a figure, so first_page also asks under_minimum before relying on it.
const Regex& SLIP_DATE() {
  static const Regex pattern(
      R"(^(January|February|March|April|May|June|July|August|September|October|November|December)"
      R"(|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\d{1,2},\d{4}$)");
  return pattern;
}

bool is_panel_figure(const Word& word) { return is_figure(word) || is_figure_cr(word); }

// Finds a "CR" printed as a word of its own just right of the figure in the left panel. A gap of 0
// counts; a word that overlaps the figure does not.
std::vector<Word> cr_words(const Word& figure, const Line& line) {
  std::vector<Word> found;
  for (const Word& word : line) {
    const double gap = word.x0 - figure.x1;
    if (strip(word.text) == "CR" && gap >= 0 && gap <= CR_GAP && word.x0 < PANEL_X) found.push_back(word);
  }
  return found;
}

// The first word's base stands for the whole line; y grows upwards, so the higher line has the
// larger value.
double height(const Line& line) { return line.front().y0; }

// Whether the line stands just under the payment slip's caption ending "Payment due by".
bool under_minimum(const Line& line, const std::vector<const Line*>& by_y) {
  const Line* nearest = nullptr;
  double nearest_rise = 0;
  for (const Line* other : by_y) {
    const double rise = height(*other) - height(line);
    const bool right = std::any_of(other->begin(), other->end(), [](const Word& w) { return w.x0 >= RIGHT_LABEL_X; });
    // Only lines with a word in the right-hand area compete, and the nearest one above decides
    // alone. If lines stand 12 and 20 above, only the one at 12 is examined, even if the other
    // ends in the wanted caption.
    if (rise > 0 && rise <= SLIP_GAP && right && (!nearest || rise < nearest_rise)) {
      nearest = other;
      nearest_rise = rise;
    }
  }
  if (!nearest) return false;
  std::vector<Word> caption;
  // Left panel words can share the line, so only the right-hand words are joined before the ending
  // is tested.
  std::copy_if(nearest->begin(), nearest->end(), std::back_inserter(caption),
               [](const Word& w) { return w.x0 >= RIGHT_LABEL_X; });
  return to_lower(compact_text(caption)).ends_with("paymentdueby");
}

void control(int page, std::string_view control_id, const std::vector<Word>& words, std::string_view rule,
             std::vector<Word> label_words, Reading& reading) {
  const std::optional<MoneyValue> value = money_value(words, rule);
  const bool total = control_id == TOTAL_DEBITS || control_id == TOTAL_CREDITS;
  // The order decides which finding is recorded: an unreadable value or a negative total is
  // reported as such even if the control already exists. For a control printed twice the first
  // value stays and the second becomes a finding.
  if (!value || (total && value->value().is_negative())) {
    reading.kit.record_finding(SUMMARY_LINE_UNREADABLE, page, std::string(control_id));
  } else if (reading.kit.has_control(control_id)) {
    reading.kit.record_finding(SUMMARY_PRINTED_TWICE, page, std::string(control_id));
  } else {
    reading.kit.controls.push_back(
        ReadControl{.control_id = std::string(control_id), .value = *value, .label_words = std::move(label_words)});
  }
}

}  // namespace

// Looks through the whole page's words within LABEL_BAND of the figure's base, so a label is found
// even when grouping put it on another line than its figure. A word has to end at or before the
// figure's left edge.
std::vector<Word> label_for(const Word& figure, const std::vector<Word>& words) {
  // A figure on the right takes its label only from RIGHT_LABEL_X onwards, so left panel text at
  // the same height does not leak into it.
  const double left = figure.x0 >= PANEL_X ? RIGHT_LABEL_X : LABEL_MIN_X;
  std::vector<Word> label;
  for (const Word& word : words) {
    if (word.word_id == figure.word_id) continue;
    if (std::abs(word.y0 - figure.y0) <= LABEL_BAND && word.x0 >= left && word.x1 <= figure.x0) label.push_back(word);
  }
  // The words arrive line by line, so they are put back in reading order before their text is
  // joined and compared.
  std::stable_sort(label.begin(), label.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
  return label;
}

// The counterpart of label_for on the OCR routes: it trusts the line grouping, looks at no other
// line, and keeps the line's own word order.
std::vector<Word> label_in_line(const Word& figure, const Line& line) {
  const double left = figure.x0 >= PANEL_X ? RIGHT_LABEL_X : LABEL_MIN_X;
  std::vector<Word> label;
  for (const Word& word : line) {
    if (word.word_id != figure.word_id && word.x0 >= left && word.x1 <= figure.x0) label.push_back(word);
  }
  return label;
}

void first_page(int page, const std::vector<Line>& lines, Reading& reading, bool ocr) {
  std::vector<Word> words;
  for (const Line& line : lines) words.insert(words.end(), line.begin(), line.end());
  // Pointers are sorted and not the lines, so the main loop still runs in the order given. They
  // stay valid because lines is not changed.
  std::vector<const Line*> by_y;
  for (const Line& line : lines) by_y.push_back(&line);
  std::stable_sort(by_y.begin(), by_y.end(), [](const Line* a, const Line* b) { return height(*a) > height(*b); });

  for (const Line& line : lines) {
    for (const Word& figure : line) {
      if (!is_panel_figure(figure)) continue;
      std::vector<Word> label_words = ocr ? label_in_line(figure, line) : label_for(figure, words);
      std::vector<Word> text_words;
      // Other figures are removed from the text that is compared, so a second figure on a line can
      // still match its label. label_words keeps them for the control.
      std::copy_if(label_words.begin(), label_words.end(), std::back_inserter(text_words),
                   [](const Word& word) { return !is_figure(word); });
      const std::string label = compact_text(text_words);
      const bool left = figure.x0 < PANEL_X;
      // A separate "CR" travels with its figure, so that the MONEY_CR_SUFFIX rule sees both words
      // as one balance.
      std::vector<Word> balance_words = {figure};
      for (const Word& cr : cr_words(figure, line)) balance_words.push_back(cr);

      // The first branch that matches takes the figure, so the exact left panel labels come before
      // the broad DUE search. A figure that matches none is neither read nor excluded here.
      if (left && label == PREVIOUS) {
        control(page, OPENING_BALANCE, balance_words, MONEY_CR_SUFFIX, label_words, reading);
      } else if (left && (label == "Totalbalance=" || label == "Newbalance=" ||
                          (ocr && (label == "Totalbalance" || label == "Newbalance")))) {
        control(page, CLOSING_BALANCE, balance_words, MONEY_CR_SUFFIX, label_words, reading);
      } else if (left && (label == "Totalcredits-" || label == "Totalcharges+")) {
        // Searches from the end, so the operator nearest the figure is taken. One glued to a label
        // word is not found, and the figure then goes on alone.
        const auto operator_word = std::find_if(label_words.rbegin(), label_words.rend(), [](const Word& word) {
          return strip(word.text) == "-" || strip(word.text) == "+";
        });
        std::vector<Word> figure_words = {figure};
        if (operator_word != label_words.rend()) {
          // The operator moves from the label to the front of the figure's words, so it is counted
          // once, as part of the value. It has to be copied before the erase below destroys it.
          figure_words.insert(figure_words.begin(), *operator_word);
          // next(...).base() turns the reverse iterator into a forward one to the same word. With
          // four label words and the operator last, it points at index 3.
          label_words.erase(std::next(operator_word).base());
        }
        // The panel's credits fill TOTAL_DEBITS and its charges TOTAL_CREDITS, the same swap the
        // reader's restatements use. Changing one place alone would set the totals against the
        // wrong side.
        control(page, label == "Totalcredits-" ? TOTAL_DEBITS : TOTAL_CREDITS, figure_words, MONEY_OPERATOR_TOTAL,
                label_words, reading);
      } else if (left && ocr && (label == "Totalcredits" || label == "Totalcharges")) {
        // Without a printed operator there is no word to move, so the figure is read alone and
        // under a different money rule.
        control(page, label == "Totalcredits" ? TOTAL_DEBITS : TOTAL_CREDITS, {figure}, MONEY_SIGNED_SUFFIX,
                label_words, reading);
      } else if (left && std::find(COMPONENTS.begin(), COMPONENTS.end(), label) != COMPONENTS.end()) {
        reading.kit.exclude({figure}, EXCLUDE_COMPONENT);
      } else if (DUE().search(label)) {
        // The only test here that applies to both halves of the page, as its label is not tied to
        // one side.
        reading.kit.exclude({figure}, EXCLUDE_DUE);
      } else if (!left && LIMIT().match(label)) {
        reading.kit.exclude({figure}, EXCLUDE_LIMIT);
      } else if (!left && (REWARDS().match(label) || (ocr && REWARDS_OCR().match(label)))) {
        reading.kit.exclude({figure}, EXCLUDE_REWARDS);
      } else if (!left && (SLIP_BALANCE().match(label) || (SLIP_DATE().match(label) && under_minimum(line, by_y)))) {
        // A right-hand figure labelled only by a date is excluded when the nearest right-hand line
        // above it ends in "Payment due by"; with any other line above, it stays unexplained.
        reading.kit.exclude({figure}, EXCLUDE_DUE);
      }
    }
  }
}

}  // namespace cw::cibc_card
