/*
 * Feeds single lines of recognised boxes through the kit's assemble_line with this layout's
 * assembly, and checks the row, control or finding that results. Boxes are sorted into
 * description, debit, credit, date and balance by their x position before their text is read, so a
 * box in an unclear place is refused even when its text is clear. Further tests cover credit_from,
 * which finds the divide between debits and credits from the caption line, and the month and date
 * parsing the rows depend on.
 */
#include <gtest/gtest.h>

#include "engine/readers/td/internal/td_business_ocr.h"
#include "tests/engine/readers/td_business/td_words.h"
#include "tests/engine/readers/word_builder.h"

namespace cw::td_business_ocr {
namespace {

using testing::word_at;

// Row dates print no year; the period supplies it, so JUL31 becomes 2024-07-31.
const std::optional<Period> kPeriod = Period{testing::date(2024, 6, 28), testing::date(2024, 7, 31)};

// Date column 400..440: reach 390, balance edge 430; money columns from 250, debits end by 300.
std::string outcome(const std::vector<Word>& line, bool forward = false, std::optional<double> debit_right = 300.0,
                    const std::optional<Period>& period = kPeriod, Reading reading = {},
                    std::optional<double> credit_from = std::nullopt) {
  const Columns columns{
      .band = {400.0, 440.0}, .money_left = 250.0, .debit_right = debit_right, .credit_from = credit_from};
  // On the first page, index 0 makes the line the BALANCE FORWARD line and index 1 an ordinary
  // row.
  reader_kit::PageRows state{.page = 2, .period = period, .first = true, .index = forward ? 0u : 1u};
  // The result is added to the reading passed in, which is empty by default, so the text built
  // below shows what this one line produced.
  reader_kit::assemble_line(line, assembly(columns), state, reading);
  std::string out;
  for (const ReadRow& row : reading.rows) {
    out += std::string(row.is_debit() ? "debit " : "credit ") + row.amount().value().to_string() + " " +
           iso(row.date().value()) + " '" + row.description().value() + "'";
    if (row.balance()) out += " bal " + row.balance()->value().to_string();
  }
  for (const ReadControl& control : reading.controls) {
    out += control.control_id + " " + std::get<MoneyValue>(control.value).value().to_string();
  }
  // Findings are printed after rows and controls, so an expected string that is just a reason also
  // proves that no row was kept.
  for (const ReadFinding& finding : reading.findings) out += finding.reason;
  return out.empty() ? "nothing" : out;
}

TEST(TdBusinessOcrLine, BoxesClassedByPositionThenRead) {
  struct Case {
    const char* why;
    std::vector<Word> line;
    const char* expected;
  };
  // Two traces: "83.15JUL31" spans 360 to 420, past the reach of 390, so it is a credit, and its
  // date comes from the same box. "9.95" spans 270 to 295, within the debit limit of 300, so it is
  // a debit, and "1,234.56OD" starts at 431, past the balance edge of 430, so it is a balance,
  // negative for OD. A date glued to its figure wins over a separate date box, as the case with
  // the bar shows, whereas two separate date boxes leave the date unreadable.
  const Case cases[] = {
      {"credit glued to its date",
       {word_at("DEPOSIT", 50, 0), word_at("83.15JUL31", 360, 0, 60)},
       "credit 83.15 2024-07-31 'DEPOSIT'"},
      {"glued with a bar",
       {word_at("DEPOSIT", 50, 0), word_at("83.15|JUL31", 360, 0, 60), word_at("JUL01", 402, 0)},
       "credit 83.15 2024-07-31 'DEPOSIT'"},
      {"a folded October lies outside June and July",
       {word_at("DEPOSIT", 50, 0), word_at("83.15", 360, 0, 30), word_at("0CT5", 402, 0)},
       "row_date_outside_period"},
      {"a folded digit that makes no month",
       {word_at("FEE", 50, 0), word_at("9.95", 270, 0, 25), word_at("JU1 3", 402, 0)},
       "row_date_unreadable"},
      {"debit and balance",
       {word_at("FEE", 50, 0), word_at("9.95", 270, 0, 25), word_at("JUL03", 402, 0),
        word_at("1,234.56OD", 431, 0, 50)},
       "debit 9.95 2024-07-03 'FEE' bal -1234.56"},
      {"credit without a date box", {word_at("DEPOSIT", 50, 0), word_at("83.15", 360, 0, 30)}, "row_date_unreadable"},
      {"credit with two date boxes",
       {word_at("DEPOSIT", 50, 0), word_at("83.15", 360, 0, 30), word_at("JUL01", 402, 0), word_at("JUL02", 420, 0)},
       "row_date_unreadable"},
      {"reaching the date column from the debit column",
       {word_at("X", 50, 0), word_at("83.15", 290, 0, 100)},
       "ambiguous_row"},
      {"0C75 is no month",
       {word_at("FEE", 50, 0), word_at("9.95", 270, 0, 25), word_at("0C75", 402, 0)},
       "row_date_unreadable"},
      {"lower-case date is garbled",
       {word_at("FEE", 50, 0), word_at("9.95", 270, 0, 25), word_at("jul31", 402, 0)},
       "row_figure_unreadable"},
      {"a figure with a space inside",
       {word_at("FEE", 50, 0), word_at("1, 234.56", 260, 0, 35), word_at("JUL03", 402, 0)},
       "row_figure_unreadable"},
      {"no description", {word_at("9.95", 270, 0, 25), word_at("JUL03", 402, 0)}, "row_figure_unreadable"},
      {"two balances",
       {word_at("FEE", 50, 0), word_at("9.95", 270, 0, 25), word_at("JUL03", 402, 0), word_at("1.00", 431, 0),
        word_at("2.00", 480, 0)},
       "ambiguous_row"},
      {"description and balance only", {word_at("NOTE", 50, 0), word_at("1.00", 431, 0)}, "unreadable_line"},
      {"description before any row", {word_at("NOTE", 50, 0)}, "unreadable_line"},
      {"letters at the date column", {word_at("SEE", 395, 0, 10), word_at("OVER", 420, 0)}, "nothing"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    EXPECT_EQ(outcome(entry.line), entry.expected);
  }
  // The same box, 290 to 390, was ambiguous above because it starts inside the debit column and
  // touches the reach. With no debit limit known nothing contradicts the reach, and it is a
  // credit.
  EXPECT_EQ(
      outcome({word_at("X", 50, 0), word_at("83.15", 290, 0, 100), word_at("JUL03", 402, 0)}, false, std::nullopt),
      "credit 83.15 2024-07-03 'X'");
  // Without a period JUL03 has no year, so the line is refused although its boxes are well placed.
  EXPECT_EQ(outcome({word_at("FEE", 50, 0), word_at("9.95", 270, 0, 25), word_at("JUL03", 402, 0)}, false, 300.0,
                    std::nullopt),
            "ambiguous_row");
}

// A credit column ending well short of the date column: its side is the captions'.
TEST(TdBusinessOcrLine, SideOfAFigureByTheCaptions) {
  struct Case {
    const char* why;
    double figure_right;
    std::optional<double> credit_from;
    const char* expected;
  };
  // With captions, the right edge is compared with credit_from: 388.4 lies past 345 and is a
  // credit, 300 lies before it and is a debit. Without them the reach of 390 decides, so 388.4
  // turns into a debit and 392 is a credit. The first and third cases differ in nothing but the
  // captions.
  const Case cases[] = {
      {"credit 11.6 points short of the date column", 388.4, 345.0, "credit 83.15 2024-07-03 'DEPOSIT'"},
      {"debit under its caption", 300.0, 345.0, "debit 83.15 2024-07-03 'DEPOSIT'"},
      {"no captions: the date column's reach decides", 388.4, std::nullopt, "debit 83.15 2024-07-03 'DEPOSIT'"},
      {"no captions, within the reach", 392.0, std::nullopt, "credit 83.15 2024-07-03 'DEPOSIT'"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    // The box is 30 wide and placed back from its right edge, since that edge is what the cases
    // vary.
    const std::vector<Word> line = {word_at("DEPOSIT", 50, 0), word_at("83.15", item.figure_right - 30, 0, 30),
                                    word_at("JUL03", 402, 0)};
    EXPECT_EQ(outcome(line, false, 300.0, kPeriod, {}, item.credit_from), item.expected);
  }
}

TEST(TdBusinessOcrTable, CreditColumnFromTheCaptionLine) {
  const auto header = [](std::vector<Word> words) { return std::vector<Line>{std::move(words)}; };
  // Right edges: CHEQUE/DEBIT at 330, DEPOSIT/CREDIT at 410.
  const Word description = word_at("DESCRIPTION", 48, 640, 56);
  const Word debit = word_at("CHEQUE/DEBIT", 270, 640, 60);
  const Word credit = word_at("DEPOSIT/CREDIT", 342, 640, 68);
  const Word date = word_at("DATE", 429, 640, 24);
  const Word balance = word_at("BALANCE", 520, 640, 40);
  // The divide is halfway between the right edges of the two captions: (330 + 410) / 2 = 370.
  EXPECT_EQ(credit_from(header({description, debit, credit, date, balance})), 370.0);
  // One recognised box over two captions: each keeps its own edge.
  Word both = word_at("CHEQUE/DEBIT DEPOSIT/CREDIT", 270, 640, 140);
  both.source = WordSource::kOcr;
  const std::optional<double> boxed = credit_from(header({description, both, date, balance}));
  ASSERT_TRUE(boxed.has_value());
  EXPECT_GT(*boxed, 330.0);
  EXPECT_LT(*boxed, 410.0);
  // With the credit caption missing there is no divide, and rows fall back on the date column's
  // reach as in the test above.
  EXPECT_EQ(credit_from(header({description, debit, date, balance})), std::nullopt);
  // Captions in another order are no caption line of this layout's.
  EXPECT_EQ(credit_from(header({description, word_at("DEPOSIT/CREDIT", 270, 640, 60),
                                word_at("CHEQUE/DEBIT", 342, 640, 68), date, balance})),
            std::nullopt);
}

// Which balance the BALANCE FORWARD line is read from, by its boxes' places.
TEST(TdBusinessOcrLine, BalanceForwardBoxes) {
  // The figure starts at 460, past the balance edge of 430, so it is the opening balance.
  EXPECT_EQ(outcome({word_at("BALANCE FORWARD", 50, 0, 60), word_at("5,000.00", 460, 0, 40)}, true),
            "opening_balance 5000.00");
  EXPECT_EQ(outcome({word_at("BALANCE FORWARD", 50, 0, 60)}, true), "balance_forward_unreadable");
  // This box runs from 290 to 440, across the balance edge, so it is refused as ambiguous and not
  // taken for a balance.
  EXPECT_EQ(outcome({word_at("BALANCE FORWARD", 50, 0, 60), word_at("5,000.00", 290, 0, 150)}, true), "ambiguous_row");
}

TEST(TdBusinessOcrLeaves, MonthFoldingAndPrintedRowDates) {
  struct Case {
    const char* token;
    std::optional<int> month;
  };
  // Letters in any case, one folded digit (the folding itself is the kit's).
  const Case months[] = {{"jul", 7}, {"0ct", 10}, {"0C7", std::nullopt}};
  for (const Case& entry : months) {
    SCOPED_TRACE(entry.token);
    EXPECT_EQ(month(entry.token), entry.month);
  }
  // The date is taken from the end of a glued box, whether the bar was recognised as a bar or as
  // the letter I. The year stays empty because the row prints none.
  EXPECT_EQ(printed_row_date("83.15|JUL31"), (PrintedDate{.month = 7, .day = 31, .year = std::nullopt}));
  EXPECT_EQ(printed_row_date("83.15IJUL31"), (PrintedDate{.month = 7, .day = 31, .year = std::nullopt}));
  EXPECT_EQ(printed_row_date("JUL 31"), (PrintedDate{.month = 7, .day = 31, .year = std::nullopt}));
  EXPECT_EQ(printed_row_date("0CT5"), (PrintedDate{.month = 10, .day = 5, .year = std::nullopt}));
  EXPECT_FALSE(printed_row_date("DEPOSIT").has_value());
}

}  // namespace
}  // namespace cw::td_business_ocr
