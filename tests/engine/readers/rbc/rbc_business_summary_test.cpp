// The Account Summary's six controls, read exactly as printed: each with its carrier
// words and rule; a repeated or unreadable line becomes a finding, never a guess.
#include <gtest/gtest.h>

#include "tests/engine/readers/rbc/rbc_words.h"

namespace cw::rbc_business {
namespace {

using testing::card_word;
using testing::words_from;

// "id=value rule [words] {label words}" per control, then "finding:detail" per finding.
std::string described(const Reading& reading) {
  std::string text;
  for (const ReadControl& control : reading.controls) {
    std::string value;
    std::string rule;
    std::string words;
    // A control holds either money or a count. Anything that is not money is fetched with
    // std::get, which throws on another type, so a new kind of value would fail the test loudly.
    if (const auto* money = std::get_if<MoneyValue>(&control.value)) {
      value = money->value().to_string();
      rule = money->rule();
      words = money->raw_text();
    } else {
      const auto& count = std::get<CountValue>(control.value);
      value = std::to_string(count.value());
      rule = count.rule();
      words = count.raw_text();
    }
    text += control.control_id + "=" + value + " " + rule + " [" + words + "] {" + line_text(control.label_words) + "}; ";
  }
  for (const ReadFinding& finding : reading.findings) {
    // A finding without a detail still prints its colon, which is why a repeated line is expected
    // as "control_printed_twice:; ".
    text += finding.reason + ":" + finding.detail.value_or("") + "; ";
  }
  return text;
}

// Appends words to a copy of the line, so the shared labels below can be reused across cases.
// Vector order need not be reading order: one case adds $2.00 at x 320 before $1.00 at x 280, and
// the reader must go by position to choose the leftmost.
std::vector<Word> with(std::vector<Word> line, std::vector<Word> more) {
  line.insert(line.end(), more.begin(), more.end());
  return line;
}

TEST(RbcSummary, LinesAsPrinted) {
  // The count is the label's last word, "(5)", ending at x 148. Operators placed at 250 and
  // figures at 280 are thus clearly to its right.
  const auto credits = words_from("Total deposits & credits (5)", 40, 600);
  const auto debits = words_from("Total cheques & debits (12)", 40, 600);
  const auto closing = words_from("Closing balance on July 31, 2025", 40, 600);
  const auto opening = words_from("Opening balance on May 1, 2025", 40, 600);
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> lines;
    std::string expected;
  };
  // A separate or glued operator is taken off a total, so "- 2,345.67" reads as 2345.67. A box
  // holding the whole line has no operator word: its figure is read from the text, where a blank
  // after the minus leaves 2345.67 positive and a glued minus gives -2345.67. A count is read only
  // once its total has been. The first readable printing of a control stands, and an unreadable
  // one does not take its place. Month names must be full and in mixed case.
  const Case cases[] = {
      {"credit total after its operator word, and the count",
       {with(credits, {card_word("+", 250, 600, 5), card_word("1,234.56", 280, 600, 40)})},
       "printed_credit_total=1234.56 money.total_after_operator [+ 1,234.56] {Total deposits & credits (5) +}; "
       "printed_credit_count=5 count.parenthesised_in_text [(5)] {Total deposits & credits (5)}; "},
      {"the debit total's minus is an operator, not a sign",
       {with(debits, {card_word("-", 250, 600, 5), card_word("2,345.67", 280, 600, 40)})},
       "printed_debit_total=2345.67 money.total_after_operator [- 2,345.67] {Total cheques & debits (12) -}; "
       "printed_debit_count=12 count.parenthesised_in_text [(12)] {Total cheques & debits (12)}; "},
      {"an operator glued to its figure",
       {with(credits, {card_word("+1,234.56", 280, 600, 40)})},
       "printed_credit_total=1234.56 money.total_after_operator [+1,234.56] {Total deposits & credits (5)}; "
       "printed_credit_count=5 count.parenthesised_in_text [(5)] {Total deposits & credits (5)}; "},
      {"one OCR box for the whole total line",
       {{card_word("Total cheques & debits (12) - 2,345.67", 40, 600, 200)}},
       "printed_debit_total=2345.67 money.sole_figure_in_text [Total cheques & debits (12) - 2,345.67] "
       "{Total cheques & debits (12) - 2,345.67}; "
       "printed_debit_count=12 count.parenthesised_in_text [Total cheques & debits (12) - 2,345.67] "
       "{Total cheques & debits (12) - 2,345.67}; "},
      {"one OCR box with the minus glued to the figure",
       {{card_word("Total cheques & debits (12) -2,345.67", 40, 600, 200)}},
       "printed_debit_total=-2345.67 money.sole_figure_in_text [Total cheques & debits (12) -2,345.67] "
       "{Total cheques & debits (12) -2,345.67}; "
       "printed_debit_count=12 count.parenthesised_in_text [Total cheques & debits (12) -2,345.67] "
       "{Total cheques & debits (12) -2,345.67}; "},
      {"an overdrawn closing balance after its equals sign",
       {with(closing, {card_word("=", 250, 600, 5), card_word("-$4.20", 280, 600, 30)})},
       "closing_balance=-4.20 money.sole_figure_in_text [-$4.20] {Closing balance on July 31, 2025 =}; "},
      {"the equals sign glued to the figure",
       {with(closing, {card_word("=-$4.20", 280, 600, 30)})},
       "control_figure_unreadable:closing_balance; "},
      {"two figures right of the label: the leftmost",
       {with(opening, {card_word("$2.00", 320, 600, 30), card_word("$1.00", 280, 600, 30)})},
       "opening_balance=1.00 money.sole_figure_in_text [$1.00] {Opening balance on May 1, 2025}; "},
      {"one box carrying two figures",
       {{card_word("Opening balance on May 1, 2025 $1.00 $2.00", 40, 600, 200)}},
       "control_figure_unreadable:opening_balance; "},
      {"a total line with no figure: its count is not read either",
       {credits},
       "control_figure_unreadable:printed_credit_total; "},
      {"the opening line printed twice: the first stands",
       {with(opening, {card_word("$1.00", 280, 600, 30)}),
        with(words_from("Opening balance on May 1, 2025", 40, 580), {card_word("$9.00", 280, 580, 30)})},
       "opening_balance=1.00 money.sole_figure_in_text [$1.00] {Opening balance on May 1, 2025}; "
       "control_printed_twice:; "},
      {"an unreadable first printing leaves the second to be read",
       {opening, with(words_from("Opening balance on May 1, 2025", 40, 580), {card_word("$9.00", 280, 580, 30)})},
       "opening_balance=9.00 money.sole_figure_in_text [$9.00] {Opening balance on May 1, 2025}; "
       "control_figure_unreadable:opening_balance; "},
      {"a month abbreviated or in capitals is no summary line",
       {with(words_from("Opening balance on Aug 1, 2025", 40, 600), {card_word("$1.00", 280, 600, 30)}),
        with(words_from("Closing balance on AUGUST 31, 2025", 40, 580), {card_word("$1.00", 280, 580, 30)})},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // summary adds to the Reading it is given, so each case needs a new one; otherwise an earlier
    // case's control would make the next look printed twice.
    Reading reading;
    summary(page_from(c.lines), reading);
    // Findings come out after controls in `described`; the order raised is kept within each.
    EXPECT_EQ(described(reading), c.expected);
  }
}

// Control words are the ones a summary line uses up. The set must cover everything the control was
// read from, yet leave other figures on the same line free to be noticed.
TEST(RbcSummary, ControlWordsAreTheLabelOperatorAndCarrier) {
  Reading reading;
  const auto line = with(words_from("Total deposits & credits (5)", 40, 600),
                         {card_word("+", 250, 600, 5), card_word("1,234.56", 280, 600, 40), card_word("9.99", 400, 600, 20)});
  summary(page_from({line}), reading);
  // Five label words with the count among them, the operator and the figure make seven. The ids
  // must be distinct for the set to reach that size.
  EXPECT_EQ(reading.control_words.size(), 7u);
  // 9.99 was placed last, so back() is that word. It lies right of the chosen figure at 280 and
  // belongs to no control.
  EXPECT_FALSE(reading.control_words.contains(line.back().word_id));
}

TEST(RbcSummary, WhatIsAFigure) {
  // This test only decides whether a word looks like a figure, and is looser than reading its
  // value: "=-$4.20" passes here, yet as a closing balance it ends as control_figure_unreadable.
  for (const char* text : {"-$4.20", "=$4.20", "=-$4.20", ":4.20", "+1,234.56", "1,234.56"}) EXPECT_TRUE(is_figure(text)) << text;
  // Cents are what set a figure apart, so a year such as 2025 and a count such as (5) are not
  // figures. A sign or currency mark with no digits is not one either.
  for (const char* text : {"+", "(5)", "2025", "", "=", "-$"}) EXPECT_FALSE(is_figure(text)) << text;
}

}  // namespace
}  // namespace cw::rbc_business
