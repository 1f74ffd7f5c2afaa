// The BMO Mastercard's page-1 panel on hand-placed words: the summary's controls,
// exclusions and findings line by line in both generations, the credit box, stub and
// rewards labels, and the test for a page that prints its own summary.
#include <gtest/gtest.h>

#include <variant>

#include "engine/readers/bmo/bmo_card.h"
#include "tests/engine/readers/card_words.h"

namespace cw::bmo_card {
namespace {

using testing::card_word;

// A word still to be placed, with no height of its own: at() supplies one height for the whole
// line.
struct Placed {
  // May hold a whole phrase. "Previous balance" becomes a single Word, so a control read from it
  // reports one label word, not two.
  std::string text;
  double x0;
};

// One printed line at height y: each word 20 points wide from its left edge.
std::vector<Word> at(double y, const std::vector<Placed>& placed) {
  // Words keep the order in which they were listed, with no sort by x0. A case that lists a
  // right-hand word before a left-hand one therefore hands the reader that order.
  std::vector<Word> out;
  for (const Placed& word : placed) out.push_back(card_word(word.text, word.x0, y));
  return out;
}

// Flattens the lines into one word list. The line boundaries are gone afterwards, so lines that
// should stay apart need different heights.
std::vector<Word> page_of(const std::vector<std::vector<Word>>& lines) {
  std::vector<Word> out;
  for (const auto& line : lines) out.insert(out.end(), line.begin(), line.end());
  return out;
}

// Controls as id=value/label words, then the excluded words' texts, the count of used
// words and the findings.
std::string describe(const Summary& summary) {
  std::string out;
  for (const ReadControl& control : summary.controls) {
    // std::get throws if a control holds something other than money, which fails the test instead
    // of printing a wrong value. The plain form has no thousands separator: "1,000.00" on the page
    // is expected as 1000.00.
    out += control.control_id + "=" + std::get<MoneyValue>(control.value).value().plain() + "/" +
           std::to_string(control.label_words.size()) + " ";
  }
  out += "excluded=";
  for (const Exclusion& exclusion : summary.excluded) out += exclusion.first.text + ",";
  // The expected counts cover figures, not operators. With "+" and "12.34" between the two
  // balances, both words are excluded but used is 3: the two balance figures and the 12.34.
  out += " used=" + std::to_string(summary.used.size());
  for (const ReadFinding& finding : summary.findings) out += " " + finding.reason;
  return out;
}

TEST(BmoCardSummary, PanelLinesInBothGenerations) {
  // g1: label at 40, operator at 250, figure at 320 (inside 0.6 of 612). g2: label at 370,
  // operator at 480, figure at 540 (right of 0.58 of 612).
  const auto g1 = [](double y, const std::string& label, const std::string& op, const std::string& figure) {
    // An empty argument leaves its word off the line altogether, which is how the cases build a
    // line with no label, no operator or no figure.
    std::vector<Placed> words;
    if (!label.empty()) words.push_back({label, 40});
    if (!op.empty()) words.push_back({op, 250});
    if (!figure.empty()) words.push_back({figure, 320});
    return at(y, words);
  };
  // Height grows up the page: the opening line at 700 is above the closing line at 600, component
  // lines go between them at 690, and 720 and 590 fall outside the pair.
  const auto previous = g1(700, "Previous balance", "", "1,000.00");
  const auto closing = g1(600, "New balance", "", "1,012.34");
  struct Case {
    const char* why;
    // The generation under test. The same words can give another result with another reader: the
    // two g1 balance lines yield summary_not_found from the g2 reader, whose panel lies on the
    // right.
    const BmoMastercard& reader;
    std::vector<std::vector<Word>> lines;
    // The exact output of describe(). An empty exclusion list still prints "excluded=" followed by
    // the space before "used".
    std::string expected;
  };
  // A panel that opens but never closes adds one summary_line_unreadable, on top of any finding
  // for the line itself. "New balance = 1,012.34" gives two: the balance is refused because of its
  // operator, and no closing balance follows. "NEW BALANCE" in g2 gives one, because its line is
  // accepted as a component and only the close is missing. An unreadable line in the middle does
  // not stop the reading, so the closing balance after it is still found.
  const Case cases[] = {
      {"no previous-balance line", READER, {g1(690, "Purchases", "+", "12.34"), closing},
       "excluded= used=0 summary_not_found"},
      {"figures above the previous balance are not read", READER, {g1(720, "Card", "", "1,234.00"), previous, closing},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded= used=2"},
      {"a component after its own plus sign", READER,
       {previous, g1(690, "Purchases and other charges", "+", "12.34"), closing},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded=+,12.34, used=3"},
      {"the payments total printed with a leading minus", READER,
       {previous, g1(690, "Payments and Credits", "", "-$250.00"), closing},
       "opening_balance=1000.00/1 printed_debit_total=250.00/1 closing_balance=1012.34/1 excluded= used=3"},
      {"a trailing minus is refused", READER, {previous, g1(690, "Payments and credits", "", "$250.00-"), closing},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded= used=2 summary_line_unreadable"},
      {"TOTAL BALANCE closes g1", READER, {previous, g1(600, "TOTAL BALANCE", "", "1,012.34")},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded= used=2"},
      {"a g1 closing label followed by a date is a component", READER,
       {previous, at(600, {{"New balance", 40}, {"Oct. 4", 100}, {"1,012.34", 320}})},
       "opening_balance=1000.00/1 excluded=1,012.34, used=2 summary_line_unreadable"},
      {"a balance after an operator of its own", READER, {previous, g1(600, "New balance", "=", "1,012.34")},
       "opening_balance=1000.00/1 excluded= used=1 summary_line_unreadable summary_line_unreadable"},
      {"two figures on a line, then the next line", READER,
       {previous, at(690, {{"Fees", 40}, {"1.00", 250}, {"2.00", 320}}), closing},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded= used=2 summary_line_unreadable"},
      {"a figure with no label", READER, {previous, g1(690, "", "", "3.00"), closing},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded= used=2 summary_line_unreadable"},
      {"an operator another word separates stays in the label", READER,
       {previous, at(690, {{"Fees", 40}, {"-", 200}, {"charged", 250}, {"5.00", 320}}), closing},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded=5.00, used=3"},
      {"the operator is the first one nothing separates from the figure", READER,
       {previous, at(690, {{"Fees", 40}, {"=", 150}, {"charged", 200}, {"+", 250}, {"5.00", 320}}), closing},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded=+,5.00, used=3"},
      {"a figure-less previous balance opens without a control", READER, {g1(700, "Previous balance", "", ""), closing},
       "closing_balance=1012.34/1 excluded= used=1"},
      {"a second previous balance", READER, {previous, g1(690, "Previous total balance", "", "900.00"), closing},
       "opening_balance=1000.00/1 opening_balance=900.00/1 closing_balance=1012.34/1 excluded= used=3"},
      {"nothing after the closing balance", READER, {previous, closing, g1(590, "Payments and credits", "", "5.00")},
       "opening_balance=1000.00/1 closing_balance=1012.34/1 excluded= used=2"},
      {"g2 closes at New Balance and its date, a CR figure a credit balance", G2_ROUTE_READER,
       {at(700, {{"Previous Balance", 370}, {"1,000.00", 540}}),
        at(600, {{"New Balance", 370}, {"Oct. 4, 2024", 420}, {"1,234.56CR", 540}}),
        at(590, {{"Payments and credits", 370}, {"5.00", 540}})},
       "opening_balance=1000.00/1 closing_balance=-1234.56/2 excluded= used=2"},
      {"NEW BALANCE does not close g2", G2_ROUTE_READER,
       {at(700, {{"Previous Balance", 370}, {"1,000.00", 540}}), at(600, {{"NEW BALANCE", 370}, {"1,012.34", 540}})},
       "opening_balance=1000.00/1 excluded=1,012.34, used=2 summary_line_unreadable"},
      {"a g2 panel is read from its own side only", G2_ROUTE_READER, {previous, closing},
       "excluded= used=0 summary_not_found"},
      // The recogniser misread the balance's own figure, so the label runs on over it to
      // the box printed beside it on the line: that box's figure is no balance.
      {"a previous balance read past its misread figure into the credit box", READER,
       {at(700, {{"Previous balance, Sept. 4,2024", 40}, {"1,000.0O", 170}, {"Credit limit", 230}, {"$5,000.00", 320}}),
        closing},
       "closing_balance=1012.34/1 excluded= used=1 summary_line_unreadable"},
      {"a previous balance read past its misread figure", G2_ROUTE_READER,
       {at(700, {{"Previous total balance, Dec. 7,2024", 370}, {"1,000.0O", 460}, {"$5,000.00", 540}}),
        at(600, {{"New Balance", 370}, {"1,012.34", 540}})},
       "closing_balance=1012.34/1 excluded= used=1 summary_line_unreadable"},
      {"a new balance read into the stub's label beside it", G2_ROUTE_READER,
       {at(700, {{"Previous Balance", 370}, {"1,000.00", 540}}),
        at(600, {{"New Balance Jan. 7,2025", 370}, {"Minimum Payment Due", 460}, {"$10.00", 540}})},
       "opening_balance=1000.00/1 excluded= used=1 summary_line_unreadable summary_line_unreadable"},
  };
  for (const Case& c : cases) {
    // Names the failing row, since all rows share the same assertions.
    SCOPED_TRACE(c.why);
    // 612 is the page width from which the panel bounds are taken: 0.6 of it is 367.2, right of
    // the g1 figures at 320, and 0.58 is 354.96, left of the g2 labels at 370. The last argument
    // is the page number expected back in each finding.
    const Summary summary = c.reader.summary(page_of(c.lines), 612, "text_layer", 1);
    EXPECT_EQ(describe(summary), c.expected);
    // describe() prints only the excluded word, so its rule is checked here. An empty list passes,
    // as the string comparison has already fixed which words must be present.
    for (const Exclusion& exclusion : summary.excluded) EXPECT_EQ(exclusion.second, EXCLUDE_COMPONENT);
    for (const ReadFinding& finding : summary.findings) EXPECT_EQ(finding.page, std::optional<int>(1));
  }
}

TEST(BmoCardSummary, PanelLabelsAccountForCreditBoxStubAndRewards) {
  struct Case {
    const char* why;
    std::vector<Placed> words;
    std::vector<std::string> figures;  // texts of the line's figures
    // The expected return value: true when each figure on the line is accounted for, which
    // includes a line with no figures.
    bool settled;
    // The rules expected to be added, one per figure in line order. An unsettled line adds none,
    // even when one of its figures has a label: "Minimum Payment Due $10.00" beside "Cash advances
    // $50.00" leaves the list as it was.
    std::vector<std::string> rules;
  };
  const std::string panel(EXCLUDE_PANEL);
  const std::string rewards(EXCLUDE_REWARDS);
  // The bound is 367.2 here, so 200 and 300 lie on one side and 440 and 540 on the other. The
  // $3.00 at 540 has no label on its side and takes the rewards rule from the figure before it,
  // while the lone 12.50 has nothing before it and stays unsettled.
  const Case cases[] = {
      {"credit limit and available credit", {{"Credit Limit", 380}, {"$5,000.00", 440}, {"Available Credit", 480},
                                             {"$4,200.00", 560}},
       {"$5,000.00", "$4,200.00"}, true, {panel, panel}},
      {"a label across the panel bound", {{"Minimum Payment Due", 380}, {"$10.00", 440}, {"Cash advances", 200},
                                          {"$50.00", 300}},
       {"$10.00", "$50.00"}, false, {}},
      {"a rewards figure, then one with no label on its side", {{"Points", 200}, {"$12.50", 300}, {"$3.00", 540}},
       {"$12.50", "$3.00"}, true, {rewards, rewards}},
      {"an unlabelled figure with nothing pending", {{"12.50", 540}}, {"12.50"}, false, {}},
      {"no figures", {{"Thank you", 380}}, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Line line = at(500, c.words);
    // Picked out by text from the line itself, so the figures carry the same positions as the
    // words in the line and follow its order.
    std::vector<Word> figures;
    for (const Word& word : line)
      if (std::find(c.figures.begin(), c.figures.end(), word.text) != c.figures.end()) figures.push_back(word);
    // Starts with an entry from an earlier line, because panel() must append to the caller's list.
    // If it cleared the list first, the loop below would skip a real rule and the comparison would
    // fail.
    std::vector<Exclusion> excluded{{card_word("earlier", 40, 700), "kept"}};
    EXPECT_EQ(READER.panel(line, figures, 612, excluded), c.settled);
    std::vector<std::string> rules;
    // Starts at 1 to pass over that earlier entry.
    for (std::size_t i = 1; i < excluded.size(); ++i) rules.push_back(excluded[i].second);
    EXPECT_EQ(rules, c.rules);
  }
}

TEST(BmoCardSummary, PageThatPrintsItsOwnSummary) {
  struct Case {
    const char* why;
    const BmoMastercard& reader;
    std::vector<Placed> line;
    bool repeated;
  };
  // A repeat needs both the label and a figure, on the reader's own side of the page. The label at
  // 400 is beyond the g1 bound of 367.2 and is not counted there, yet the same line counts for g2.
  const Case cases[] = {
      {"previous total balance with its date and figure", READER,
       {{"Previous total balance,", 40}, {"Sept. 4", 100}, {"1,000.00", 320}}, true},
      {"without a figure", READER, {{"Previous total balance,", 40}, {"Sept. 4", 100}}, false},
      {"outside the panel", READER, {{"Previous total balance,", 400}, {"1,000.00", 540}}, false},
      {"on the right for g2", G2_OCR_READER, {{"Previous total balance,", 400}, {"1,000.00", 540}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The page consists of this one line, so the answer cannot come from a closing balance or any
    // other part of a summary.
    EXPECT_EQ(c.reader.summary_repeated(at(650, c.line), 612, "text_layer"), c.repeated);
  }
}

}  // namespace
}  // namespace cw::bmo_card
