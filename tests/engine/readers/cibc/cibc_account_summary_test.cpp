// The account summary's four lines, read through the reader from a page 1 without a
// table: its controls and findings on each route.
#include <gtest/gtest.h>

#include "engine/readers/cibc/cibc_account.h"
#include "tests/engine/readers/cibc/cibc_words.h"

namespace cw::cibc_account {
namespace {

using testing::at;
using testing::Line;

// A label's words from x 40, each 30 points apart, then the figure at x0 250.
Line summary_line(std::vector<std::string> label, std::string figure, double y0, double figure_x0 = 250) {
  Line line;
  double x = 40;
  for (const std::string& word : label) {
    line.push_back(at(word, x, y0, 28));
    x += 30;
  }
  if (!figure.empty()) line.push_back(at(figure, figure_x0, y0, 40));
  return line;
}

const std::vector<std::string> kOpening = {"Opening", "balance", "on", "Jan", "1,", "2025"};
const std::vector<std::string> kClosing = {"Closing", "balance", "on", "Jan", "31,", "2025", "="};
const std::vector<std::string> kClosingBare = {"Closing", "balance", "on", "Jan", "31,", "2025"};

ParsedStatement read_summary(const std::vector<Line>& lines, const std::string& acquisition) {
  Line page;
  for (const Line& line : lines) testing::append(page, line);
  return READER.read(testing::word_document({page}, acquisition)).front();
}

std::string controls(const ParsedStatement& statement) {
  std::string text;
  for (const ReadControl& control : statement.controls) {
    if (!text.empty()) text += ", ";
    text += control.control_id + "=" + std::get<MoneyValue>(control.value).value().to_string();
  }
  return text;
}

TEST(CibcAccountSummary, LinesReadAsTheRouteAllows) {
  const double y = 600;
  struct Case {
    const char* why;
    std::vector<Line> lines;
    const char* text_controls;
    const char* text_findings;
    const char* ocr_controls;
    const char* ocr_findings;
  };
  Line star = summary_line({"Withdrawals", "-"}, "500.00", y);
  star.push_back(at("*", 300, y, 5));
  const Case cases[] = {
      {"the four lines",
       {summary_line(kOpening, "$1,000.00", y), summary_line({"Withdrawals", "-"}, "1,234.56", y - 14),
        summary_line({"Deposits", "+"}, "300.00", y - 28), summary_line(kClosing, "$65.44", y - 42)},
       "opening_balance=1000.00, printed_debit_total=1234.56, printed_credit_total=300.00, closing_balance=65.44", "",
       "opening_balance=1000.00, printed_debit_total=1234.56, printed_credit_total=300.00, closing_balance=65.44",
       ""},
      {"no operator and no equals sign",
       {summary_line({"Withdrawals"}, "1,234.56", y), summary_line(kClosingBare, "$5.00", y - 14)}, "", "",
       "printed_debit_total=1234.56, closing_balance=5.00", ""},
      {"an operator joined to the figure", {summary_line({"Withdrawals"}, "-500.00", y)}, "", "", "",
       "summary_line_unreadable:Withdrawals"},
      {"a plus joined to the figure", {summary_line({"Deposits"}, "+500.00", y)}, "", "", "", ""},
      {"a month not as printed", {summary_line({"Opening", "balance", "on", "Sept", "1,", "2025"}, "$10.00", y)}, "",
       "", "", ""},
      {"only the date's shape is tested",
       {summary_line({"Opening", "balance", "on", "Feb", "30,", "1999"}, "$10.00", y)}, "opening_balance=10.00", "",
       "opening_balance=10.00", ""},
      {"a figure in the right-hand panel", {summary_line({"Deposits", "+"}, "300.00", y, 400)}, "",
       "summary_line_unreadable:Deposits", "", "summary_line_unreadable:Deposits"},
      {"a second deposits line",
       {summary_line({"Deposits", "+"}, "300.00", y), summary_line({"Deposits", "+"}, "1.00", y - 14)},
       "printed_credit_total=300.00", "summary_line_unreadable:Deposits", "printed_credit_total=300.00",
       "summary_line_unreadable:Deposits"},
      {"zero withdrawals and a negative opening",
       {summary_line({"Withdrawals", "-"}, "0.00", y), summary_line(kOpening, "-$12.00", y - 14)},
       "printed_debit_total=0.00, opening_balance=-12.00", "", "printed_debit_total=0.00, opening_balance=-12.00", ""},
      {"a word right of the figure", {star}, "", "", "printed_debit_total=500.00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement text = read_summary(c.lines, "text_layer");
    EXPECT_EQ(controls(text), c.text_controls);
    EXPECT_EQ(testing::finding_list(text, "statement_pages_missing"), c.text_findings);
    const ParsedStatement ocr = read_summary(c.lines, "ocr");
    EXPECT_EQ(controls(ocr), c.ocr_controls);
    EXPECT_EQ(testing::finding_list(ocr, "statement_pages_missing"), c.ocr_findings);
  }
}

TEST(CibcAccountSummary, ControlsCarryTheirLabelWords) {
  const ParsedStatement statement = read_summary(
      {summary_line({"Withdrawals", "-"}, "1,234.56", 600), summary_line(kClosing, "$65.44", 586)}, "text_layer");
  const ReadControl* debits = statement.control(TOTAL_DEBITS);
  ASSERT_NE(debits, nullptr);
  EXPECT_EQ(line_text(debits->label_words), "Withdrawals -");
  EXPECT_EQ(std::get<MoneyValue>(debits->value).rule(), "money.signed_suffix");
  const ReadControl* closing = statement.control(CLOSING_BALANCE);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->label_words.back().text, "=");
}

TEST(CibcAccountSummary, OcrLinesFollowTheBoxBottoms) {
  // Recognised boxes 3.0 points apart share a summary line; 3.1 apart do not.
  for (const auto& [drop, read] : {std::pair{3.0, true}, std::pair{3.1, false}}) {
    SCOPED_TRACE(drop);
    Line line = summary_line({"Deposits", "+"}, "300.00", 600);
    line.back().y0 -= drop;
    line.back().y1 -= drop;
    const ParsedStatement statement = read_summary({line}, "ocr");
    EXPECT_EQ(statement.control(TOTAL_CREDITS) != nullptr, read);
  }
}

}  // namespace
}  // namespace cw::cibc_account
