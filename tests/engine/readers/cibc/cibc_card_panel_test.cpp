// Page 1's figures of the card statement on hand-placed words, read through the
// reader: the summary's controls in the card account's terms and the other figures
// excluded by their labels, on the text route and on OCR.
#include <gtest/gtest.h>

#include "engine/readers/cibc/cibc_card.h"
#include "tests/engine/readers/cibc/cibc_words.h"

namespace cw::cibc_card {
namespace {

using testing::at;
using testing::ending;
using testing::Line;

// A label's words from `x`, each 30 points on, then the figure ending at `figure_x1`.
Line labelled(std::vector<std::string> label, std::string figure, double y0, double x = 62, double figure_x1 = 360) {
  Line line;
  for (const std::string& word : label) {
    line.push_back(at(word, x, y0, 28));
    x += 30;
  }
  if (!figure.empty()) line.push_back(ending(figure, figure_x1, y0, 40));
  return line;
}

Line right(std::vector<std::string> label, std::string figure, double y0) {
  return labelled(std::move(label), std::move(figure), y0, 410, 570);
}

struct Read {
  std::string controls;
  std::string excluded;
  std::string findings;
};

Read read_first_page(const std::vector<Line>& lines, const std::string& acquisition) {
  Line page;
  for (const Line& line : lines) testing::append(page, line);
  const Reader& reader = acquisition == "text_layer" ? READER : OCR_READER;
  const ParsedStatement statement = reader.read(testing::word_document({page}, acquisition)).front();
  Read read;
  for (const ReadControl& control : statement.controls) {
    const MoneyValue& value = std::get<MoneyValue>(control.value);
    read.controls += (read.controls.empty() ? "" : ", ") + control.control_id + "=" + value.value().to_string() + "/" +
                     std::to_string(value.words().size());
  }
  for (const auto& [word, rule] : statement.excluded) read.excluded += (read.excluded.empty() ? "" : ", ") + rule;
  read.findings = testing::finding_list(statement, "statement_pages_missing");
  return read;
}

TEST(CibcCardPanel, FiguresReadByTheirLabels) {
  Line cr_at_6 = labelled({"Previous", "balance"}, "$1,234.56", 600);
  cr_at_6.push_back(at("CR", 366, 600, 12));
  Line cr_at_6_5 = labelled({"Previous", "balance"}, "$1,234.56", 600);
  cr_at_6_5.push_back(at("CR", 366.5, 600, 12));
  Line slip_caption = right({"Minimum", "payment", "due", "by"}, "", 420);
  Line slip_date = right({"January", "15,", "2024"}, "$25.00", 400);
  Line far_caption = right({"Minimum", "payment", "due", "by"}, "", 420.5);
  Line raised = labelled({"Previous", "balance"}, "$10.00", 600);
  raised[0].y0 += 5.0;
  raised[0].y1 += 5.0;
  Line too_raised = labelled({"Previous", "balance"}, "$10.00", 600);
  too_raised[0].y0 += 5.5;
  too_raised[0].y1 += 5.5;
  Line margin = labelled({"Purchases"}, "$5.00", 600);
  margin.insert(margin.begin(), at("1", 50, 600, 5));
  Line dollar_apart = labelled({"Purchases", "$"}, "5.00", 600);
  Line two_components = labelled({"Fees"}, "$1.00", 600, 62, 200);
  two_components.push_back(ending("$2.00", 360, 600, 40));
  struct Case {
    const char* why;
    std::vector<Line> lines;
    Read text;
    Read ocr;
  };
  const Case cases[] = {
      {"the previous balance", {labelled({"Previous", "balance"}, "$1,234.56", 600)},
       {"opening_balance=1234.56/1", "", ""}, {"opening_balance=1234.56/1", "", ""}},
      {"CR 6.0 points right of the figure", {cr_at_6}, {"opening_balance=-1234.56/2", "", ""},
       {"opening_balance=-1234.56/2", "", ""}},
      {"CR 6.5 points right", {cr_at_6_5}, {"opening_balance=1234.56/1", "", ""}, {"opening_balance=1234.56/1", "", ""}},
      {"CR glued to the figure", {labelled({"Previous", "balance"}, "$1,234.56CR", 600)},
       {"opening_balance=-1234.56/1", "", ""}, {"opening_balance=-1234.56/1", "", ""}},
      {"a balance with a minus", {labelled({"Previous", "balance"}, "-$12.00", 600)},
       {"", "", "summary_line_unreadable:opening_balance"}, {"", "", "summary_line_unreadable:opening_balance"}},
      {"total credits with its operator", {labelled({"Total", "credits", "-"}, "$250.00", 600)},
       {"printed_debit_total=250.00/2", "", ""}, {"printed_debit_total=250.00/2", "", ""}},
      {"total charges of zero", {labelled({"Total", "charges", "+"}, "$0.00", 600)},
       {"printed_credit_total=0.00/2", "", ""}, {"printed_credit_total=0.00/2", "", ""}},
      {"total credits without its operator", {labelled({"Total", "credits"}, "$5.00", 600)}, {"", "", ""},
       {"printed_debit_total=5.00/1", "", ""}},
      {"a negative total on OCR", {labelled({"Total", "credits"}, "-$5.00", 600)}, {"", "", ""},
       {"", "", "summary_line_unreadable:printed_debit_total"}},
      {"total balance without its equals sign", {labelled({"Total", "balance"}, "$5.00", 600)}, {"", "", ""},
       {"closing_balance=5.00/1", "", ""}},
      {"the slip's new balance", {right({"New", "balance"}, "$5.00", 600)}, {"", "cibc_card.payment_due", ""},
       {"", "cibc_card.payment_due", ""}},
      {"a second previous balance",
       {labelled({"Previous", "balance"}, "$1.00", 600), labelled({"Previous", "balance"}, "$2.00", 580)},
       {"opening_balance=1.00/1", "", "summary_printed_twice:opening_balance"},
       {"opening_balance=1.00/1", "", "summary_printed_twice:opening_balance"}},
      {"a second one that does not read",
       {labelled({"Previous", "balance"}, "$1.00", 600), labelled({"Previous", "balance"}, "-$2.00", 580)},
       {"opening_balance=1.00/1", "", "summary_line_unreadable:opening_balance"},
       {"opening_balance=1.00/1", "", "summary_line_unreadable:opening_balance"}},
      {"a component on the left", {labelled({"Purchases"}, "$5.00", 600)}, {"", "cibc_card.summary_component", ""},
       {"", "cibc_card.summary_component", ""}},
      {"a component on the right", {right({"Purchases"}, "$5.00", 600)}, {"", "", ""}, {"", "", ""}},
      {"a component with a footnote", {labelled({"Purchases", "*"}, "$5.00", 600)}, {"", "", ""}, {"", "", ""}},
      {"the amount due", {labelled({"Amount", "Due", "2"}, "$5.00", 600)}, {"", "cibc_card.payment_due", ""},
       {"", "cibc_card.payment_due", ""}},
      {"a footnote before the amount due", {labelled({"2", "Amount", "Due"}, "$5.00", 600)}, {"", "", ""},
       {"", "", ""}},
      {"the credit limit on the right", {right({"Credit", "limit"}, "$5.00", 600)},
       {"", "cibc_card.credit_limit_panel", ""}, {"", "cibc_card.credit_limit_panel", ""}},
      {"the credit limit on the left", {labelled({"Credit", "limit"}, "$5.00", 600)}, {"", "", ""}, {"", "", ""}},
      {"a rewards total", {right({"Total", "cash", "back", "="}, "19.62", 600)}, {"", "cibc_card.rewards_panel", ""},
       {"", "cibc_card.rewards_panel", ""}},
      {"a rewards total without its operator", {right({"Total", "cash", "back"}, "19.62", 600)}, {"", "", ""},
       {"", "cibc_card.rewards_panel", ""}},
      {"the minimum under the slip's caption 20.0 points up", {slip_caption, slip_date},
       {"", "cibc_card.payment_due", ""}, {"", "cibc_card.payment_due", ""}},
      {"20.5 points up", {far_caption, slip_date}, {"", "", ""}, {"", "", ""}},
      // On the text route a label word may stand 5.0 points off its figure, not 5.5; on
      // OCR it must share the figure's line, which the looser line tolerance allows at 5.0.
      {"a label word 5.0 points up", {raised}, {"opening_balance=10.00/1", "", ""},
       {"opening_balance=10.00/1", "", ""}},
      {"5.5 points up", {too_raised}, {"", "", ""}, {"", "", ""}},
      {"a barcode digit left of 60", {margin}, {"", "cibc_card.summary_component", ""},
       {"", "cibc_card.summary_component", ""}},
      {"a dollar sign apart", {dollar_apart}, {"", "", ""}, {"", "", ""}},
      {"two figures on a component line", {two_components},
       {"", "cibc_card.summary_component, cibc_card.summary_component", ""},
       {"", "cibc_card.summary_component, cibc_card.summary_component", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Read text = read_first_page(c.lines, "text_layer");
    EXPECT_EQ(text.controls, c.text.controls);
    EXPECT_EQ(text.excluded, c.text.excluded);
    EXPECT_EQ(text.findings, c.text.findings);
    const Read ocr = read_first_page(c.lines, "ocr");
    EXPECT_EQ(ocr.controls, c.ocr.controls);
    EXPECT_EQ(ocr.excluded, c.ocr.excluded);
    EXPECT_EQ(ocr.findings, c.ocr.findings);
  }
}

}  // namespace
}  // namespace cw::cibc_card
