/*
 * Checks how panel() turns the words of a card statement's balance box into opening, payment and
 * closing controls, and how stub_y() finds the top of the payment stub. The tests place words by
 * hand with panel_line, join the lines into one flat word list in read_panel, and compare the
 * resulting Reading as short strings made by figure_of, findings and exclusions. A figure can end
 * up bound to a control, excluded under a rule name, reported as a finding or passed over without
 * a trace, so the tests look at several of these lists together.
 */
#include "engine/readers/card/card_panel.h"

#include <gtest/gtest.h>

#include "engine/readers/td/td_visa.h"
#include "tests/engine/readers/card_words.h"

namespace cw::card {
namespace {

using testing::card_word;
using testing::right_word;

// A panel line at y0: label words from 384, then figure words ending at 572 (a "-"
// word set 2 points before the figure that follows it).
std::vector<Word> panel_line(double y0, std::vector<std::string_view> label,
                             std::vector<std::string_view> figures = {}) {
  std::vector<Word> words;
  double x0 = 384;
  for (std::string_view text : label) {
    words.push_back(card_word(text, x0, y0, 30));
    x0 += 34;
  }
  // Figures are laid from the right edge leftwards, so the list is walked backwards. For "-" and
  // "$1,100.00" the amount takes 532 to 572 and the minus 527 to 530. They are appended in that
  // order too, which leaves the minus after its amount in the word list.
  double x1 = 572;
  for (auto figure = figures.rbegin(); figure != figures.rend(); ++figure) {
    words.push_back(right_word(*figure, x1, y0, *figure == "-" ? 3 : 40));
    x1 = words.back().x0 - 2;
  }
  return words;
}

Reading read_panel(const std::vector<std::vector<Word>>& lines) {
  std::vector<Word> words;
  for (const auto& line : lines) words.insert(words.end(), line.begin(), line.end());
  Reading reading;
  panel(td_visa::TD_VISA_LAYOUT, words, 1, 4.0, reading);
  return reading;
}

// Gives the first control with this id, so a second one under the same id would not show here. The
// text "none" stands for a missing control and cannot be mistaken for an amount.
std::string figure_of(const Reading& reading, std::string_view control_id) {
  for (const ReadControl& control : reading.controls) {
    if (control.control_id == control_id) return std::get<MoneyValue>(control.value).value().to_string();
  }
  return "none";
}

std::vector<std::string> findings(const Reading& reading) {
  std::vector<std::string> found;
  for (const ReadFinding& finding : reading.findings)
    found.push_back(finding.reason + " " + finding.detail.value_or("-"));
  return found;
}

std::vector<std::string> exclusions(const Reading& reading) {
  std::vector<std::string> found;
  for (const auto& [word, rule] : reading.excluded) found.push_back(word.text + " " + rule);
  return found;
}

// The heading at 560 opens the box. Tests put a line inside the box with a lower y0 and above it
// with a higher one.
const std::vector<Word> kHeading = panel_line(560, {"CALCULATING", "YOUR", "BALANCE"});

TEST(CardPanelTest, TheBoxBindsItsThreeControls) {
  // The box adds up as printed: 1000.00 - 200.00 + 300.00 = 1100.00. The purchases figure has no
  // control of its own and must turn up among the exclusions instead.
  const Reading reading = read_panel({kHeading, panel_line(546, {"Previous", "Balance"}, {"$1,000.00"}),
                                      panel_line(532, {"Payments", "&", "Credits"}, {"$200.00"}),
                                      panel_line(518, {"Purchases", "&", "Other", "Charges"}, {"$300.00"}),
                                      panel_line(504, {"NEW", "BALANCE"}, {"$1,100.00"})});
  EXPECT_EQ(figure_of(reading, "opening_balance"), "1000.00");
  EXPECT_EQ(figure_of(reading, "printed_debit_total"), "200.00");
  EXPECT_EQ(figure_of(reading, "closing_balance"), "1100.00");
  EXPECT_EQ(exclusions(reading), std::vector<std::string>{"$300.00 td_visa.balance_box_component"});
  EXPECT_TRUE(reading.findings.empty());
  ASSERT_EQ(reading.controls.size(), 3u);
  EXPECT_EQ(reading.controls[0].label_words.size(), 2u);
  EXPECT_FALSE(reading.controls[0].page.has_value());
  EXPECT_EQ(std::get<MoneyValue>(reading.controls[1].value).rule(), "money.magnitude_sign_is_side");
}

TEST(CardPanelTest, SignsOfTheBoxFigures) {
  // A minus survives on the two balances but not on the payments total, where -$200.00 reads as
  // 200.00, the same as the unsigned figure in the test above. In the last line the minus is a
  // word of its own, and the value must keep both words as its source.
  const Reading reading = read_panel({kHeading, panel_line(546, {"Previous", "Balance"}, {"-$5.00"}),
                                      panel_line(532, {"Payments", "&", "Credits"}, {"-$200.00"}),
                                      panel_line(504, {"NEW", "BALANCE"}, {"-", "$1,100.00"})});
  EXPECT_EQ(figure_of(reading, "opening_balance"), "-5.00");
  EXPECT_EQ(figure_of(reading, "printed_debit_total"), "200.00");
  EXPECT_EQ(figure_of(reading, "closing_balance"), "-1100.00");
  EXPECT_EQ(std::get<MoneyValue>(reading.controls[2].value).words().size(), 2u);
}

TEST(CardPanelTest, ControlLabelsOutsideTheBox) {
  struct Case {
    std::vector<std::vector<Word>> lines;
    std::vector<std::string> findings;
    const char* why;
  };
  // Each case expects exactly one finding. The y in a detail is the bottom edge of the label's
  // line: 600 is above the heading at 560, and 520 is under the line at 540 that closed the box.
  const Case cases[] = {
      {{panel_line(600, {"Previous", "Balance"}, {"$5.00"}), kHeading},
       {"control_outside_box y=600"},
       "above the box heading"},
      {{kHeading, panel_line(540, {"NEW", "BALANCE"}, {"$5.00"}), panel_line(520, {"NEW", "BALANCE"}, {"$5.00"})},
       {"control_outside_box y=520"},
       "a second new balance after the box closed"},
      {{kHeading, panel_line(540, {"PAYMENT", "INFORMATION"}), panel_line(520, {"NEW", "BALANCE"}, {"$5.00"})},
       {"control_outside_box y=520"},
       "a capitalised heading closes the box"},
      {{kHeading, panel_line(540, {"Previous", "Balance"}, {"$5.00"}),
        panel_line(520, {"Previous", "Balance"}, {"$6.00"})},
       {"control_printed_twice opening_balance"},
       "printed twice"},
      {{kHeading, panel_line(540, {"Previous", "Balance"}, {"$5.00", "$6.00"})},
       {"control_figure_unreadable opening_balance"},
       "two figures on a label line"},
      {{kHeading, panel_line(540, {"NEW", "BALANCE"}, {"$5.00CR"})},
       {"control_figure_unreadable closing_balance"},
       "a CR balance"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    const Reading reading = read_panel(item.lines);
    EXPECT_EQ(findings(reading), item.findings);
    // A figure that led to a finding must not be excluded as well.
    EXPECT_TRUE(reading.excluded.empty());
  }
}

TEST(CardPanelTest, RecognisedPanelFiguresAreExcludedByName) {
  // The first Previous Balance stands under the rewards heading, so its $12.00 goes to the rewards
  // panel and is not reported as a control outside the box. The second one, under the box heading,
  // binds. The unknown line with $1.00 inside the box leaves neither an exclusion nor a finding.
  const Reading reading = read_panel({
      panel_line(700, {"Minimum", "Payment"}, {"$25.00"}),
      panel_line(686, {"PAST", "DUE", "AMOUNT"}, {"$0.00"}),
      panel_line(672, {"Credit", "Limit"}, {"$9,000.00"}),
      panel_line(658, {"Available", "credit"}, {"$8,000.00"}),
      panel_line(644, {"Payment", "Due", "Date"}),
      panel_line(630, {"Rewards", "Cash", "Back"}),
      panel_line(616, {"Previous", "Balance"}, {"$12.00"}),
      kHeading,
      panel_line(546, {"Previous", "Balance"}, {"$5.00"}),
      panel_line(532, {"Something", "else"}, {"$1.00"}),
      panel_line(518, {"OCR box"}, {}),
  });
  // The comparison is ordered: exclusions come out in the order of the lines. The due-date line
  // has no figure and adds no entry, and the two credit lines share one rule name.
  EXPECT_EQ(exclusions(reading),
            (std::vector<std::string>{"$25.00 td_visa.minimum_payment", "$0.00 td_visa.past_due_amount",
                                      "$9,000.00 td_visa.credit_limit", "$8,000.00 td_visa.credit_limit",
                                      "$12.00 td_visa.rewards_panel"}));
  EXPECT_EQ(figure_of(reading, "opening_balance"), "5.00");
  EXPECT_TRUE(reading.findings.empty());
}

TEST(CardPanelTest, LabelAndFigureInOneBoxBindNothing) {
  // One word holds both the label and the amount. It is not taken apart, and it leaves no trace in
  // the three lists.
  const Reading reading = read_panel({kHeading, {card_word("Previous Balance $5.00", 384, 540, 150)}});
  EXPECT_TRUE(reading.controls.empty());
  EXPECT_TRUE(reading.excluded.empty());
  EXPECT_TRUE(reading.findings.empty());
}

TEST(CardPanelTest, StubTopIgnoresBarcodeDigits) {
  // The caption words have their bottom at 120 and, being 8 points tall, their top at 128. The
  // lone digit sits 2 points higher and reaches 130.
  std::vector<Word> words = {card_word("NEW", 40, 120),      card_word("BALANCE", 62, 120),
                             card_word("MINIMUM", 150, 120), card_word("PAYMENT", 180, 120),
                             card_word("PAYMENT", 260, 120), card_word("DUE", 290, 120),
                             card_word("DATE", 310, 120),    card_word("AMOUNT", 420, 120),
                             card_word("PAID", 450, 120),    card_word("7", 10, 122, 4)};
  // The result lies 12 points over the captions' top, 128 + 12 = 140, and the higher digit does
  // not move it. Without the captions there is no stub and so no height.
  EXPECT_EQ(stub_y(words, 4.0), 140.0);
  EXPECT_EQ(stub_y({card_word("NOTHING", 40, 120)}, 4.0), std::nullopt);
}

}  // namespace
}  // namespace cw::card
