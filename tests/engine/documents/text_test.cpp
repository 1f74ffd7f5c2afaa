#include "engine/documents/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors.h"

namespace cw::documents {
namespace {

// What money_values finds: each figure's value as text (scale kept) and, where the
// case says, the text it matched.
struct Figure {
  std::string value;
  std::optional<std::string> matched = std::nullopt;
};

struct MoneyCase {
  std::vector<std::string> texts;
  std::vector<Figure> figures;
  std::optional<std::string> only;
};

TEST(MoneyLexisTest, FiguresAndLoneFigures) {
  const std::vector<MoneyCase> cases = {
      {{".62"}, {{"0.62", ".62"}}, "0.62"},
      {{"$.62"}, {{"0.62"}}, "0.62"},
      {{"-.62"}, {{"-0.62"}}, "-0.62"},
      {{"$ 575.39"}, {{"575.39", "$ 575.39"}}, "575.39"},
      // Only one white-space character may follow the "$": the match starts at the second space.
      {{"$  575.39"}, {{"575.39", " 575.39"}}, std::nullopt},
      {{"(12.00)", "( 12.00)", "($12.00)", "($ 12.00)"}, {{"-12.00"}}, "-12.00"},
      // Blanks inside the parentheses, as a right-aligned column sets the closing one apart.
      {{"(12.00 )", "( 12.00 )", "(    12.00)", "( $12.00 )", "( $ 12.00   )"}, {{"-12.00"}}, "-12.00"},
      {{"-12.00", "- 12.00", "-$12.00", "-$ 12.00"}, {{"-12.00"}}, "-12.00"},
      {{"$-12.00"}, {{"-12.00", "-12.00"}}, std::nullopt},
      // The minus stands too far from the figure to be its sign.
      {{"- $12.00", "-  12.00"}, {{"12.00"}}, std::nullopt},
      {{"(-12.00)"}, {{"-12.00", "-12.00"}}, std::nullopt},
      {{"-(12.00)"}, {{"-12.00", "(12.00)"}}, std::nullopt},
      {{"12.00%", "12.00 %", "12,345.67%"}, {}, std::nullopt},
      {{"(12.00) %"}, {{"12.00", "12.00"}}, std::nullopt},
      {{"1,234.56", "$1,234.56", "$ 1,234.56"}, {{"1234.56"}}, "1234.56"},
      {{"1,234,567.89"}, {{"1234567.89"}}, "1234567.89"},
      {{"1234.5", "1234.567", "0.625", "1,234.5"}, {}, std::nullopt},
      {{"1,23.45", "12,34.00", "1,2345.00", "1234,567.00"}, {}, std::nullopt},
      {{"x,12.00"}, {}, std::nullopt},
      {{"1 234.56"}, {{"234.56", "234.56"}}, std::nullopt},
      {{"12.00.", ".62."}, {}, std::nullopt},
      {{"Total 12.00"}, {{"12.00", " 12.00"}}, std::nullopt},
      {{"Amount\n12.00"}, {{"12.00", "\n12.00"}}, std::nullopt},
      {{"12.00 13.00", "12.00, 13.00", "12.00/13.00"}, {{"12.00"}, {"13.00"}}, std::nullopt},
      {{"5-12.00", "12.00-", "(12.00", "12.00)", "12.00a", "a12.00"}, {{"12.00"}}, std::nullopt},
      {{"-0.00", "(0.00)"}, {{"0.00"}}, "0.00"},
      {{"00.62"}, {{"0.62"}}, "0.62"},
      {{"CAD 12.00"}, {{"12.00", " 12.00"}}, "12.00"},
      {{"CAD-12.00", "CAD (12.00)"}, {{"-12.00"}}, "-12.00"},
      {{"CAD  $ 12.00"}, {{"12.00"}}, "12.00"},
      {{"CAD$-12.00"}, {{"-12.00"}}, std::nullopt},
      {{"cad 12.00", "12.00 CAD"}, {{"12.00"}}, std::nullopt},
      {{" 12.00 "}, {{"12.00"}}, "12.00"},
      // Digits of any script are read by their value.
      {{"\u0661\u0662.\u0665\u0660"}, {{"12.50"}}, "12.50"},
  };
  for (const MoneyCase& c : cases) {
    for (const std::string& text : c.texts) {
      SCOPED_TRACE(text);
      const std::vector<MoneyValue> found = money_values(text);
      ASSERT_EQ(found.size(), c.figures.size());
      for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].value.to_string(), c.figures[i].value);
        if (c.figures[i].matched) { EXPECT_EQ(found[i].match.text(), *c.figures[i].matched); }
      }
      const std::optional<Decimal> only = money_only(text);
      EXPECT_EQ(only ? std::optional<std::string>(only->to_string()) : std::nullopt, c.only);
    }
  }
}

TEST(MoneyLexisTest, PositionsCountCharacters) {
  const std::vector<MoneyValue> found = money_values("Café total 12.00");
  ASSERT_EQ(found.size(), 1u);
  // "é" is two bytes; the match " 12.00" starts at the tenth character.
  EXPECT_EQ(found[0].match.start(), 10u);
  EXPECT_EQ(found[0].match.end(), 16u);
  EXPECT_EQ(found[0].match.match.start(), 11u);
}

TEST(MoneyLexisTest, AFigureTooLongToHoldIsRefusedLoudly) {
  // Skipping it would let the next figure on the line bind in its place.
  const std::string huge = std::string(43, '9') + ".00";  // 45 digits
  EXPECT_THROW(money_values("Total " + huge + " 12.00"), OverflowError);
  EXPECT_THROW(money_only(huge), OverflowError);
}

// A line ends in money as an amount column prints it, in every printed form, whether or
// not the lexis reads the figure; a figure inside a sentence ends nothing.
TEST(MoneyLexisTest, ALineEndingInMoney) {
  const struct Case {
    std::vector<std::string> texts;
    bool money;
  } cases[] = {
      {{"Service call 100.00", "Total $1,047.69", "Balance (12.00)", "Credit 12.00-", "Total 105.00 CAD"}, true},
      {{"Balance ( 12.00 )", "Credit (12.00 )", "Refund ( $12.00 )", "Credit memo applied (    105.00)"}, true},
      // Forms the lexis does not read: a decimal comma, a sign after, a full stop, whole dollars.
      {{"Total 80,00 $", "Sous-total 1 234,56", "Refund 12.00CR", "Paid 12.00DR", "Fee 25.00."}, true},
      {{"Total $80", "Total 80 $", "Deposit -$25", "Credit ($80)", "Total $ 80", "Fee 80$"}, true},
      // A till's tax flag after the amount.
      {{"WOOD SCREWS 12.49 G", "DROP CLOTH 4.33 GP", "SANDPAPER 3.49 *"}, true},
      {{"a $25 fee on returned cheques", "Pay 105.00 within 30 days", "GST 5.00 %", "Rate 5.00%"}, false},
      {{"Invoice No: 1001", "Invoice No: 0042 A", "Page 2 of 2", "Date: 2024.05.10", "2024-03-14 14:32", "Qty 12"},
       false},
      {{"", "   ", "$", "CAD", "G"}, false},
  };
  for (const Case& c : cases) {
    for (const std::string& text : c.texts) EXPECT_EQ(ends_in_money(text), c.money) << text;
  }
}

struct DateCase {
  std::vector<std::string> texts;
  // "form=YYYY-MM-DD" or "form=refusal", in the order yielded.
  std::vector<std::string> yielded;
};

std::vector<std::string> all_dates(const std::string& text) {
  std::vector<std::string> out;
  DateScan scan = dates_in(text);
  while (std::optional<DateFound> found = scan.next()) {
    const DateRead& read = found->read;
    EXPECT_NE(read.value.has_value(), read.refusal.has_value());
    out.push_back(std::string(to_name(found->form)) + "=" +
                  (read.value ? iso(*read.value) : std::string(to_name(*read.refusal))));
  }
  return out;
}

TEST(DateLexisTest, FormsAndRefusals) {
  const std::vector<DateCase> cases = {
      {{"03/11/2021"}, {"numeric=ambiguous"}},
      {{"13/11/2021", "11/13/2021"}, {"numeric=2021-11-13"}},
      {{"03/03/2021"}, {"numeric=2021-03-03"}},
      {{"13/13/2021"}, {"numeric=not_a_date"}},
      {{"13/14/2021", "0/5/2024"}, {"numeric=ambiguous"}},
      {{"31/04/2024"}, {"numeric=not_a_date"}},
      {{"03/11/21", "12.03.2024"}, {"numeric=ambiguous"}},
      {{"13/11/21", "13/11/0021"}, {"numeric=2021-11-13"}},
      {{"13/11/99"}, {"numeric=2099-11-13"}},
      {{"13/11/202"}, {"numeric=0202-11-13"}},
      {{"2021/03/11"}, {"iso=2021-03-11"}},
      {{"2021.3.1"}, {"iso=2021-03-01"}},
      {{"2024-02-30", "2024-13-01", "0000-01-01"}, {"iso=not_a_date"}},
      {{"2024-03-05T10:00", "12021-03-11"}, {}},
      {{"Mar 3rd, 2024", "March 3, 2024", "Mar. 3, 2024", "Mar 3,2024", "Mar 3rd 2024"}, {"mon-d-y=2024-03-03"}},
      {{"Mar 3 , 2024"}, {}},
      {{"Sept. 5, 2024"}, {"mon-d-y=2024-09-05"}},
      {{"Market 5, 2024"}, {"mon-d-y=2024-03-05"}},
      {{"Feb 30 2024"}, {"mon-d-y=not_a_date"}},
      {{"5 March 2024", "05-Mar-2024", "5th Mar 2024"}, {"d-mon-y=2024-03-05"}},
      {{"3 MAR 2024", "3rd-Mar-2024", "3 Mar, 2024", "3 Mar., 2024"}, {"d-mon-y=2024-03-03"}},
      {{"5th of March 2024"}, {}},
      {{"2024 Mar 3", "2024-Mar-03", "2024 - Mar - 03"}, {"y-mon-d=2024-03-03"}},
      {{"Mar 5/24"}, {"mon-d-yy=2024-03-05"}},
      {{"Mar 03 / 24"}, {"mon-d-yy=2024-03-03"}},
      {{"Mar 5, 24"}, {}},
      {{"3-Mar-24"}, {"d-mon-yy=2024-03-03"}},
      {{"5 Mar 99"}, {"d-mon-yy=2099-03-05"}},
      // The later form's reading overlaps a span an earlier form took.
      {{"2024 Mar 3 2025"}, {"mon-d-y=2025-03-03"}},
      {{"3 Feb 30 2024"}, {"mon-d-y=not_a_date"}},
      {{"03/11/2021 Mar 3 2024"}, {"mon-d-y=2024-03-03", "numeric=ambiguous"}},
      {{"Invoice 2024-03-05 due 03/04/2024"}, {"iso=2024-03-05", "numeric=ambiguous"}},
      // Digits of any script are read by their value.
      {{"\u0661\u0663/\u0661\u0661/\u0662\u0660\u0662\u0661"}, {"numeric=2021-11-13"}},
      // Spans that only touch do not overlap.
      {{"2024-03-05/2024-03-06"}, {"iso=2024-03-05", "iso=2024-03-06"}},
  };
  for (const DateCase& c : cases) {
    for (const std::string& text : c.texts) {
      SCOPED_TRACE(text);
      EXPECT_EQ(all_dates(text), c.yielded);
    }
  }
}

TEST(DateLexisTest, ARefusalKeepsThePrintedTextAndPositionsCountCharacters) {
  DateScan scan = dates_in("Échéance 03/04/2024");
  const std::optional<DateFound> found = scan.next();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->read.refusal, DateRefusal::kAmbiguous);
  EXPECT_EQ(found->read.match.text(), "03/04/2024");
  EXPECT_EQ(found->read.match.start(), 9u);
  EXPECT_EQ(found->read.match.end(), 19u);
  EXPECT_FALSE(scan.next());
}

TEST(DateLexisTest, ReadDateOfAMonthThatIsNoMonth) {
  // Case folding lets the long s stand for "s" in the pattern; the month table does not know it.
  const std::optional<Match> match = date_patterns()[1].second->search("\u017fep 5, 2024");
  ASSERT_TRUE(match);
  EXPECT_EQ(read_date(DateForm::kMonDY, *match).refusal, DateRefusal::kNotADate);
}

}  // namespace
}  // namespace cw::documents
