// Page 1's Summary of account on hand-placed words: the block, the one account line,
// the product, the caption line's reach and each figure's right edge.
#include <gtest/gtest.h>

#include <functional>

#include "engine/readers/bmo/internal/bmo_business_statement.h"
#include "tests/engine/readers/bmo/bmo_words.h"

namespace cw::bmo_business_statement {
namespace {

using testing::ending_at;
using testing::word_at;

// Right edges of the four figure columns. Just the last is used below, to place the year; the
// first three are repeated in `Block` so that a case can move them.
constexpr double kEdges[] = {260.0, 340.0, 420.0, 560.0};

// The summary as the fixture prints it, with what a case changes.
struct Block {
  // Points from the account line up to the caption line. The cases put the limit at 60.0, which is
  // still read, while 60.01 is not.
  double caption_above = 40.0;
  std::vector<std::string> heading = {"Summary", "of", "account"};
  // Counted in filler lines of 11 points, from 1 to 3; any other value leaves the product off the
  // page. One or two lines above the account line is read, three is not.
  int product_lines_above = 1;
  // "#" a word of its own, or anything else: joined to the transit.
  std::string hash = "#";
  // Paired by index with `figure_edges`, so a case that changes the number of figures has to give
  // as many edges. The defaults add up: 1,000.00 - 10.00 + 20.00 = 1,010.00.
  std::vector<std::string> figures = {"1,000.00", "10.00", "20.00", "1,010.00"};
  std::vector<double> figure_edges = {260.0, 340.0, 420.0, 560.0};
  // One "($)" caption for each edge. The fourth column has the year as its caption, placed apart
  // from this list.
  std::vector<double> caption_edges = {260.0, 340.0, 420.0};
  std::string year = "2024";
  bool second_account = false;
};

// Lays the page out from a fixed account line at 600, so a case moves one distance without
// shifting the rest. With the defaults the captions stand at 640 and the product at 611.
std::vector<Word> words_of(const Block& block) {
  const double account_y = 600;
  std::vector<Word> words;
  double x = 50;
  for (const std::string& text : block.heading) {
    words.push_back(word_at(text, x, 760));
    x += 24;
  }
  const double caption_y = account_y + block.caption_above;
  words.push_back(word_at("Account", 50, caption_y));
  for (double edge : block.caption_edges) words.push_back(ending_at("($)", edge, caption_y));
  words.push_back(ending_at(block.year, kEdges[3], caption_y));
  // Filler lines between the caption line and the account line, 11 points apart.
  for (int above = 1; above <= 3; ++above) {
    const double y = account_y + 11.0 * above;
    // One of the three lines holds the product and the others a filler name, so the block keeps
    // the same number of lines wherever the product stands.
    if (above == block.product_lines_above) {
      words.push_back(word_at("Business", 50, y));
      words.push_back(word_at("Account", 74, y));
    } else {
      words.push_back(word_at("Northwind", 50, y));
    }
  }
  const auto account = [&](double y, const std::string& number) {
    // With "#" the line begins with the words "#", "1234" and the number. With any other value the
    // mark is glued on as "#1234"; the value itself is not printed.
    if (block.hash == "#") {
      words.push_back(word_at("#", 50, y, 5));
      words.push_back(word_at("1234", 60, y));
    } else {
      words.push_back(word_at("#1234", 50, y));
    }
    words.push_back(word_at(number, 84, y, 40));
    for (std::size_t index = 0; index < block.figures.size(); ++index)
      words.push_back(ending_at(block.figures[index], block.figure_edges[index], y));
  };
  account(account_y, "5678-901");
  // The same figures 12 points lower under another number: the reader must refuse both lines, not
  // pick the first.
  if (block.second_account) account(account_y - 12, "5678-902");
  words.push_back(word_at("Transaction", 50, 560));
  words.push_back(word_at("details", 74, 560));
  return words;
}

SummaryReading summary_of(const Block& block) { return summary(rows_by_y(words_of(block), LINE_TOLERANCE)); }

// Joins each reason and its detail as "reason:detail". The page is checked here, so each case also
// proves that its findings name page 1.
std::vector<std::string> reasons(const SummaryReading& reading) {
  std::vector<std::string> texts;
  for (const ReadFinding& finding : reading.findings) {
    EXPECT_EQ(finding.page, 1);
    texts.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : ""));
  }
  return texts;
}

// Gives an empty list when there is no summary, so the refused cases can expect `{}`. Amounts are
// the parsed values, which is why "1,000.00" appears as 1000.00.
std::vector<std::string> controls(const SummaryReading& reading) {
  std::vector<std::string> texts;
  if (!reading.summary) return texts;
  for (const SummaryFigure& figure : reading.summary->figures)
    texts.push_back(figure.control_id + "=" + figure.value.value().to_string());
  return texts;
}

TEST(BmoBusinessSummary, ReadsTheAccountLineUnderItsCaptions) {
  const SummaryReading reading = summary_of({});
  EXPECT_TRUE(reading.findings.empty());
  ASSERT_TRUE(reading.summary);
  EXPECT_EQ(reading.summary->account.value(), "1234 5678-901");
  // The raw text keeps the "#" that the value leaves out.
  EXPECT_EQ(reading.summary->account.raw_text(), "# 1234 5678-901");
  EXPECT_EQ(reading.summary->product.value(), "Business Account");
  EXPECT_EQ(controls(reading), (std::vector<std::string>{"opening_balance=1000.00", "printed_debit_total=10.00",
                                                         "printed_credit_total=20.00", "closing_balance=1010.00"}));
  EXPECT_EQ(line_text(reading.summary->figures[0].label_words), "Business Account # 1234 5678-901");
  // One for each figure of the account line.
  EXPECT_EQ(reading.words.size(), 4u);
}

// Each case changes one property of the block. A fault in the block's structure gives a finding
// and no summary, while an unreadable figure costs just its own control.
TEST(BmoBusinessSummary, EdgesOfTheBlock) {
  struct Case {
    const char* why;
    Block block;
    std::vector<std::string> findings;
    std::vector<std::string> controls;
    // Figures the reading accounts for. An unreadable or surplus figure still counts, and a
    // refused block gives 0.
    std::size_t words;
  };
  const std::vector<std::string> all = {"opening_balance=1000.00", "printed_debit_total=10.00",
                                        "printed_credit_total=20.00", "closing_balance=1010.00"};
  // A figure belongs to a caption within 4.0 points of its right edge: 264.0 and 556.0 still match
  // 260 and 560, 264.01 does not. Of five figures, 7.00 at 300 is 40 points from the nearest
  // caption, so the four controls are read and the count is reported. Three figures give two
  // findings, the missing closing balance and the count. With captions at 340 and 343, the 10.00
  // at 340 is taken twice and the 20.00 at 420 by none.
  const Case cases[] = {
      {"captions 60.0 above the account line", {.caption_above = 60.0}, {}, all, 4},
      {"captions 60.01 above the account line", {.caption_above = 60.01}, {"summary_captions_not_found"}, {}, 0},
      {"a heading with a capital A", {.heading = {"Summary", "of", "Account"}}, {"summary_not_found"}, {}, 0},
      {"the product two lines above", {.product_lines_above = 2}, {}, all, 4},
      {"the product three lines above", {.product_lines_above = 3}, {"summary_product_not_found"}, {}, 0},
      {"the hash glued to the transit", {.hash = "joined"}, {"summary_account_not_found"}, {}, 0},
      {"two account lines", {.second_account = true}, {"several_accounts_not_read"}, {}, 0},
      {"two parenthesised captions", {.caption_edges = {260.0, 340.0}}, {"summary_captions_not_found"}, {}, 0},
      {"a caption line not ending in a year", {.year = "15"}, {"summary_captions_not_found"}, {}, 0},
      {"a figure 4.0 from its caption", {.figure_edges = {264.0, 340.0, 420.0, 556.0}}, {}, all, 4},
      {"a figure 4.01 from its caption",
       {.figure_edges = {264.01, 340.0, 420.0, 560.0}},
       {"summary_figure_unreadable:opening_balance"},
       {"printed_debit_total=10.00", "printed_credit_total=20.00", "closing_balance=1010.00"},
       4},
      {"an overdrawn closing balance",
       {.figures = {"1,000.00", "10.00", "20.00", "-99.99"}},
       {},
       {"opening_balance=1000.00", "printed_debit_total=10.00", "printed_credit_total=20.00", "closing_balance=-99.99"},
       4},
      {"a figure the signed grammar refuses",
       {.figures = {"1,000.00", "10.00", "20.00", "99.99CR"}},
       {"summary_figure_unreadable:closing_balance"},
       {"opening_balance=1000.00", "printed_debit_total=10.00", "printed_credit_total=20.00"},
       4},
      {"five figures",
       {.figures = {"1,000.00", "7.00", "10.00", "20.00", "1,010.00"}, .figure_edges = {260.0, 300.0, 340.0, 420.0, 560.0}},
       {"summary_figure_unreadable:figures=5"},
       all,
       5},
      {"three figures",
       {.figures = {"1,000.00", "10.00", "20.00"}, .figure_edges = {260.0, 340.0, 420.0}},
       {"summary_figure_unreadable:closing_balance", "summary_figure_unreadable:figures=3"},
       {"opening_balance=1000.00", "printed_debit_total=10.00", "printed_credit_total=20.00"},
       3},
      // One figure within reach of two captions is read for both: the statement's
      // figures are then not one word each, and the checks refuse it.
      {"one figure under two captions",
       {.caption_edges = {260.0, 340.0, 343.0}},
       {},
       {"opening_balance=1000.00", "printed_debit_total=10.00", "printed_credit_total=10.00", "closing_balance=1010.00"},
       4},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    const SummaryReading reading = summary_of(entry.block);
    // Whole lists are compared, so an extra finding or a different order fails the case too.
    EXPECT_EQ(reasons(reading), entry.findings);
    EXPECT_EQ(controls(reading), entry.controls);
    EXPECT_EQ(reading.words.size(), entry.words);
  }
}

}  // namespace
}  // namespace cw::bmo_business_statement
