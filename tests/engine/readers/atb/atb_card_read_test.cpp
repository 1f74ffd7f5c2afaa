// The ATB summary box and transaction-table lines on hand-placed words.
#include <gtest/gtest.h>

#include "engine/readers/atb/internal/atb_card.h"
#include "engine/readers/grammar.h"
#include "tests/support/word_at.h"

namespace cw::atb_card {
namespace {

using testing::word_at;

// A label's words from x 40 (one word each, 30 points apart) and its figure ending at x1.
Line box_line(std::vector<std::string> label, std::string figure, double y0, double figure_x1 = 380) {
  Line line;
  // Words are 28 wide and start 30 apart, leaving a blank of 2 points. Five words end at 188, well
  // left of a default figure, which runs from 340 to 380.
  double x = 40;
  for (const std::string& word : label) {
    line.push_back(word_at(word, x, y0, 28));
    x += 30;
  }
  // An empty figure adds no word, so the line carries its label alone.
  if (!figure.empty()) line.push_back(word_at(figure, figure_x1 - 40, y0, 40));
  return line;
}

// Flattens a summary into one string, so a single comparison fixes the controls, their order and
// the findings together. The excluded count is printed even at zero; interest and payments appear
// only when present, so nil interest still shows as 0.00.
std::string describe(const Summary& read) {
  std::string text;
  for (const ReadControl& control : read.controls)
    text += control.control_id + "=" + std::get<MoneyValue>(control.value).value().to_string() + " ";
  text += "excluded=" + std::to_string(read.excluded.size());
  if (read.interest) text += " interest=" + read.interest->to_string();
  if (read.payments_total) text += " payments=" + read.payments_total->first.value().to_string();
  for (const ReadFinding& finding : read.findings) text += " " + finding.reason;
  return text;
}

// The previous balance line opens the box and a readable new balance closes it. Opening and
// binding are separate: a previous balance followed by a date opens the box, so summary_not_found
// is absent, but gives no opening balance and is counted as excluded.
TEST(AtbCardSummary, BoxLinesReadByTheirLabels) {
  const Line previous = box_line({"Your", "previous", "balance"}, "$1,250.00", 700);
  const Line closing = box_line({"Your", "new", "balance"}, "$100.00", 600);
  struct Case {
    const char* why;
    std::vector<Line> lines;
    const char* read;
  };
  // Lines are listed from the top of the page down, with y falling. Interest is both excluded and
  // reported. A minus after the payments figure is accepted and the total reads 5.00, while a
  // minus standing as its own word leaves the line excluded.
  const Case cases[] = {
      {"the balances", {previous, closing}, "opening_balance=1250.00 closing_balance=100.00 excluded=0"},
      {"no box", {closing}, "excluded=0 summary_not_found"},
      {"lines above the box are never read", {box_line({"Fees"}, "$1.00", 720), previous},
       "opening_balance=1250.00 excluded=0"},
      // 0.66 of 612 points is 403.92.
      {"a figure ending on the box edge", {previous, box_line({"Fees"}, "$1.00", 690, 403.92)},
       "opening_balance=1250.00 excluded=1"},
      {"a figure beyond it", {previous, box_line({"Fees"}, "$1.00", 690, 404)}, "opening_balance=1250.00 excluded=0"},
      {"a previous balance with a date after it", {box_line({"Your", "previous", "balance", "DEC", "15"}, "$1.00", 700)},
       "excluded=1"},
      {"a sign apart binds nothing", {previous, box_line({"Total", "payments", "and", "credits", "-"}, "$5.00", 690)},
       "opening_balance=1250.00 excluded=1"},
      {"nil interest", {previous, box_line({"Interest", "charges"}, "$0.00", 690)},
       "opening_balance=1250.00 excluded=1 interest=0.00"},
      {"interest of 12.34", {previous, box_line({"Interest", "charges"}, "$12.34", 690)},
       "opening_balance=1250.00 excluded=1 interest=12.34"},
      {"a trailing minus on the payments total",
       {previous, box_line({"Total", "payments", "and", "credits"}, "5.00-", 690)},
       "opening_balance=1250.00 excluded=0 payments=5.00"},
      {"a CR figure", {previous, box_line({"Fees"}, "5.00CR", 690)},
       "opening_balance=1250.00 excluded=0 summary_line_unreadable"},
      {"an unreadable new balance lets the reading go on",
       {previous, box_line({"Your", "new", "balance"}, "", 690), box_line({"Fees"}, "$1.00", 680), closing},
       "opening_balance=1250.00 closing_balance=100.00 excluded=1"},
      {"lines below the new balance are never read", {previous, closing, box_line({"Fees"}, "$1.00", 590)},
       "opening_balance=1250.00 closing_balance=100.00 excluded=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(describe(summary(c.lines, 612)), c.read);
  }
}

// A table with its date edge at 40 and its amount caption ending at 570: the wrap band
// runs from 80 to 420.
TEST(AtbCardTable, LinesReadAsRowsContinuationsOrFindings) {
  const Table table{.amount_x1 = 570, .date_x0 = 40};
  // The period crosses a year end, so "Jan 05" must be placed in 2025. Nov 14 lies 32 days before
  // this start, one more than the 31 a row date may precede it.
  const Date start = *make_date(2024, 12, 16);
  const Date end = *make_date(2025, 1, 15);
  // Returns its argument unchanged; the parameter type is what lets a braced list of words be
  // written inside the cases.
  const auto row = [](std::vector<Word> words) { return words; };
  const double y = 600;
  // The figure ends at 568, 2 points short of the caption's 570, and the first date starts 2
  // points off the date edge. Both are near enough for the line to read as a row.
  const Line coffee = row({word_at("Jan 03", 42, y, 22), word_at("Jan 05", 90, y, 22), word_at("COFFEE", 160, y, 30),
                           word_at("SHOP", 192, y, 20), word_at("12.34", 540, y - 0.0, 28)});
  struct Case {
    const char* why;
    std::vector<Line> lines;
    const char* read;
  };
  // Moves one word and keeps its width, which must be measured before x0 is overwritten. The line
  // is a copy, so coffee stays intact for the other cases. Moving word 4 to 500 makes the figure
  // end at 528, 42 points short of the caption.
  const auto with = [](Line line, std::size_t index, double x0) {
    const double width = line[index].x1 - line[index].x0;
    line[index].x0 = x0;
    line[index].x1 = x0 + width;
    return line;
  };
  // C marks a charge and D a payment, whose minus is dropped from the amount. A wrapped line joins
  // the row above after " | ", while one outside the band disappears without a finding. "9.00" in
  // the foreign amount ends at 132, far from the amount column, so that line continues the row
  // instead of becoming one.
  const Case cases[] = {
      {"a charge is a credit dated by the posting date", {coffee}, "C12.34@2025-01-05 COFFEE SHOP"},
      {"a payment with a leading minus", {row({word_at("Jan 05", 40, y, 22), word_at("PAYMENT", 160, y, 30),
                                               word_at("-500.00", 534, y, 36)})},
       "D500.00@2025-01-05 PAYMENT"},
      {"with a trailing minus", {row({word_at("Jan 05", 40, y, 22), word_at("PAYMENT", 160, y, 30),
                                      word_at("500.00-", 534, y, 36)})},
       "D500.00@2025-01-05 PAYMENT"},
      {"a wrapped location", {coffee, row({word_at("CALGARY", 100, y - 10, 30), word_at("AB", 132, y - 10, 10)})},
       "C12.34@2025-01-05 COFFEE SHOP | CALGARY AB"},
      {"left of the wrap band", {coffee, row({word_at("CALGARY", 60, y - 10, 30)})}, "C12.34@2025-01-05 COFFEE SHOP"},
      {"right of it", {coffee, row({word_at("CALGARY", 430, y - 10, 30)})}, "C12.34@2025-01-05 COFFEE SHOP"},
      {"a foreign amount joins the row",
       {coffee, row({word_at("USD", 100, y - 10, 15), word_at("9.00", 117, y - 10, 15), word_at("RATE", 134, y - 10, 20),
                     word_at("1.3700", 156, y - 10, 25)})},
       "C12.34@2025-01-05 COFFEE SHOP | USD 9.00 RATE 1.3700"},
      {"the first date 7.0 points off the date edge", {with(coffee, 0, 47)}, "unreadable_line"},
      {"a figure at the amount column without a date",
       {row({word_at("SOMETHING", 160, y, 40), word_at("1.00", 542, y, 28)})}, "unreadable_line"},
      {"a second figure in the description",
       {row({word_at("Jan 05", 40, y, 22), word_at("REF", 160, y, 20), word_at("9.99", 190, y, 20),
             word_at("1.00", 542, y, 28)})},
       "ambiguous_row"},
      {"a figure off the amount column", {with(coffee, 4, 500)}, "ambiguous_row"},
      {"a date-shaped word in the description", {row({word_at("Jan 05", 40, y, 22), word_at("CHEQUE", 130, y, 28), word_at("Ref 12", 160, y, 30),
                                                      word_at("1.00", 542, y, 28)})},
       "row_date_unreadable"},
      {"a subtotal", {row({word_at("Total", 160, y, 20), word_at("for", 182, y, 12), word_at("JANE", 196, y, 20),
                           word_at("$1.00", 540, y, 30)})},
       "excluded"},
      {"a date 32 days before the start", {row({word_at("Nov 14", 40, y, 22), word_at("PAYMENT", 160, y, 30),
                                                word_at("-5.00", 540, y, 30)})},
       "row_date_outside_period"},
      {"a parenthesised figure", {row({word_at("Jan 05", 40, y, 22), word_at("FEE", 160, y, 30),
                                       word_at("(5.00)", 540, y, 30)})},
       "row_figure_unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Fresh for each case but shared by its lines, because a continuation extends a row that an
    // earlier line left here. The lines must therefore be fed in printed order.
    reader_kit::Reading reading;
    for (const Line& line : c.lines) {
      // The figures are picked out before the call and handed over with the full line, so the same
      // word reaches the table both as text and as a figure.
      std::vector<Word> figures;
      for (const Word& word : line) {
        if (is_money_shaped(word.text)) figures.push_back(word);
      }
      table.line(line, line_text(line), figures, 2, start, end, reading);
    }
    // Rows, finding reasons and the exclusion mark are appended without separators. An expected
    // text of "ambiguous_row" alone thus also proves that no row was kept.
    std::string read;
    for (const ReadRow& r : reading.rows)
      read += std::string(r.is_debit() ? "D" : "C") + r.amount().value().to_string() + "@" + iso(r.date().value()) +
              " " + r.description().value();
    for (const ReadFinding& finding : reading.findings) read += finding.reason;
    // Marks that something was excluded, not how many lines were.
    if (!reading.excluded.empty()) read += "excluded";
    EXPECT_EQ(read, c.read);
  }
}

}  // namespace
}  // namespace cw::atb_card
