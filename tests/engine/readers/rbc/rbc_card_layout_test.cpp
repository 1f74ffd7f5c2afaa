// The RBC card layout's own parsers and labels: the period printed with its year once,
// at the end; masked card numbers filling a line; the product and closing patterns.
#include <gtest/gtest.h>

#include "engine/readers/card/card_identity.h"
#include "engine/readers/rbc/internal/rbc_card.h"
#include "engine/readers/rbc/rbc_card.h"
#include "tests/engine/readers/rbc/rbc_words.h"

namespace cw::rbc_card {
namespace {

using testing::words_from;

TEST(RbcCardLayout, PrintedPeriods) {
  struct Case {
    const char* printed;
    // Start and end are either both set or both empty. The loop tests only start before it
    // dereferences end, so a case with just one of them would break that.
    std::optional<std::string> start;
    std::optional<std::string> end;
  };
  // A start without a year takes the end's year, or the year before when the period crosses New
  // Year: DEC 23 to JAN 22, 2024 starts in 2023. MAR 5 to MAR 4 is refused, not stretched to
  // nearly a year, and so is a printed start later than the end. The day must exist in the year
  // worked out, so FEB 29 holds for 2024 but not for 2025. A missing blank in DEC23 is tolerated;
  // a missing comma before the final year is not.
  const Case cases[] = {
      {"STATEMENT FROM DEC 23 TO JAN 22, 2024", "2023-12-23", "2024-01-22"},
      {"STATEMENT FROM JAN 23 TO FEB 22, 2024", "2024-01-23", "2024-02-22"},
      {"STATEMENT FROM DEC 23, 2023 TO JAN 22, 2024", "2023-12-23", "2024-01-22"},
      {"STATEMENT FROM DEC 23, 2025 TO JAN 22, 2024", std::nullopt, std::nullopt},
      {"STATEMENT FROM MAR 5 TO MAR 4, 2024", std::nullopt, std::nullopt},
      {"STATEMENT FROM FEB 29 TO MAR 28, 2024", "2024-02-29", "2024-03-28"},
      {"STATEMENT FROM FEB 29 TO MAR 28, 2025", std::nullopt, std::nullopt},
      {"STATEMENT FROM DEC23 TO JAN22, 2024", "2023-12-23", "2024-01-22"},
      {"STATEMENT FROM DEC 23, TO JAN 22, 2024", "2023-12-23", "2024-01-22"},
      {"STATEMENT FROM DEC 23 TO JAN 22 2024", std::nullopt, std::nullopt},
      {"Statement from DEC 23 TO JAN 22, 2024", std::nullopt, std::nullopt},
      {"STATEMENT FROM DEX 23 TO JAN 22, 2024", std::nullopt, std::nullopt},
      {"STATEMENT FROM DEC 23 TO JAN 32, 2024", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    const std::optional<card::Period> period = rbc_period(words_from(c.printed, 40, 700));
    ASSERT_EQ(period.has_value(), c.start.has_value());
    // A refused period has nothing more to compare, and going on would dereference an empty
    // optional.
    if (!period) continue;
    EXPECT_EQ(iso(period->dates.first), *c.start);
    EXPECT_EQ(iso(period->dates.second), *c.end);
    // The period carries the words it was read from, beginning with the first word of the phrase
    // and not with the first date.
    EXPECT_EQ(period->words.front().text, "STATEMENT");
  }
}

TEST(RbcCardLayout, MaskedCardNumbersFillTheLine) {
  struct Case {
    const char* printed;
    std::optional<std::string> label;
  };
  // One masked number or two joined by a slash are accepted, but only when nothing else stands on
  // the line: a word before or after refuses it. The mask is required too, so sixteen plain digits
  // are not taken as an account label.
  const Case cases[] = {
      {"4516 07** **** 1234", "4516 07** **** 1234"},
      {"4516 07** **** 1234 / 4516 07** **** 5678", "4516 07** **** 1234 / 4516 07** **** 5678"},
      {"Card 4516 07** **** 1234", std::nullopt},
      {"4516 07** **** 1234 ACME", std::nullopt},
      {"4516 0712 3456 1234", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    const std::optional<card::AccountNumber> account = rbc_account(words_from(c.printed, 40, 700));
    ASSERT_EQ(account.has_value(), c.label.has_value());
    if (account) { EXPECT_EQ(account->label, *c.label); }
  }
}

// The first engine reads the line as one box and may drop the blank inside a mask:
// the card is still the card, labelled as printed, its digits as read.
TEST(RbcCardLayout, MaskedCardNumbersAsTheEngineReadsThem) {
  struct Case {
    const char* read;
    std::optional<std::string> label;
  };
  // The label comes out in one form with six stars, whatever was recognised, so the same card
  // keeps the same label. Four or five stars in a run are accepted as a mask that lost characters;
  // three or seven are refused. Blanks around the slash or before the last four digits may be
  // missing, but other text on the line still refuses it.
  const Case cases[] = {
      {"4516 07** **** 1234", "4516 07** **** 1234"},
      {"4516 07**** 1234", "4516 07** **** 1234"},
      {"4516 07**** 1234 / 4516 07** **** 5678", "4516 07** **** 1234 / 4516 07** **** 5678"},
      {"4516 07** ****1234/4516 07****5678", "4516 07** **** 1234 / 4516 07** **** 5678"},
      {"4516 07***** 1234", "4516 07** **** 1234"},
      {"4516 07*** 1234", std::nullopt},
      {"4516 07******* 1234", std::nullopt},
      {"4516 0712 3456 1234", std::nullopt},
      {"Card 4516 07**** 1234", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    Word box = words_from("x", 40, 700).front();
    box.text = c.read;
    box.set_raw(std::nullopt);
    // rbc_account is given only words and no route, so the word's source is what tells it that the
    // looser mask may apply.
    box.source = WordSource::kOcr;
    // The box was sized for the single character "x", 4 points wide, and is widened here to suit a
    // full card line.
    box.x1 = box.x0 + 140;
    const std::optional<card::AccountNumber> account = rbc_account({box});
    ASSERT_EQ(account.has_value(), c.label.has_value());
    if (account) { EXPECT_EQ(account->label, *c.label); }
  }
  // The text layer keeps the printed form.
  EXPECT_FALSE(rbc_account(words_from("4516 07**** 1234", 40, 700)).has_value());
}

// The card line as recognised beside the payment box, whose caption lies within the
// line tolerance: the card is read from the left column's own line.
TEST(RbcCardLayout, CardLineBesideThePaymentBox) {
  const auto box = [](std::string_view text, double x0, double y0, double width) {
    Word word = testing::card_word(text, x0, y0, width);
    word.source = WordSource::kOcr;
    return word;
  };
  // The card line at y 714.2 and PAYMENT SUMMARY at 711.4 are 2.8 apart, inside the tolerance of
  // 5.0 passed below, so grouping by height alone would join them. The joined line would be
  // refused, since a card number must fill its line. The gap across the page, from about x 186 to
  // 381, is what separates the columns.
  const PageWords first = testing::card_page({
      box("RBC Avion Visa Business", 37, 744.9, 148),
      box("STATEMENT FROM DEC 23 TO JAN 22,2024", 36.7, 728.5, 170),
      box("4516 07**** 1234 / 4516 07** **** 5678", 36.7, 714.2, 149),
      box("PAYMENT SUMMARY", 380.9, 711.4, 84),
      box("TRANSACTION POSTING", 36.7, 684.6, 90),
      box("DATE", 37.5, 674.2, 21),
      box("DATE", 93.2, 675.0, 20),
      box("ACTIVITY DESCRIPTION", 147.0, 675.0, 84),
      box("AMOUNT($)", 312.8, 675.4, 47),
  });
  const ReadIdentity read = card::identity(RBC_CARD_LAYOUT, first, 5.0);
  ASSERT_TRUE(read.account_label.has_value());
  EXPECT_EQ(read.account_label->value(), "4516 07** **** 1234 / 4516 07** **** 5678");
  ASSERT_TRUE(read.period_end.has_value());
  // The period's box reads "22,2024" with no blank after the comma, and the end date must still be
  // found.
  EXPECT_EQ(iso(read.period_end->value()), "2024-01-22");
}

TEST(RbcCardLayout, ProductAndClosingLabels) {
  struct Case {
    const char* text;
    bool product;
  };
  // A product name needs RBC first, then both Business and a card network, in either order. "Your
  // New RBC Visa" lacks Business, "RBC Business Platinum" lacks a network, and "Visa RBC Business"
  // has the network before RBC.
  const Case products[] = {
      {"RBC Visa Business", true},          {"Avion RBC Business Visa", true},
      {"RBC Business Mastercard", true},    {"RBC Business MasterCard statement", true},
      {"RBC Avion Visa Infinite Business", true}, {"Your New RBC Visa", false},
      {"Visa RBC Business", false},         {"RBC Business Platinum", false},
  };
  for (const Case& c : products) EXPECT_EQ(RBC_CARD_LAYOUT.product.match(c.text).has_value(), c.product) << c.text;
  // Mixed case in the box is a component; capitals in the table close it.
  EXPECT_TRUE(RBC_CARD_LAYOUT.components.match("Total Account Balance $1,234.56"));
  // The two patterns differ by letter case alone, so neither may ignore case: a match on both
  // would let the summary box end the table.
  EXPECT_FALSE(RBC_CARD_LAYOUT.table_closing.match("Total Account Balance $1,234.56"));
  EXPECT_TRUE(RBC_CARD_LAYOUT.table_closing.match("TOTAL ACCOUNT BALANCE $1,234.56"));
  EXPECT_FALSE(RBC_CARD_LAYOUT.components.match("TOTAL ACCOUNT BALANCE $1,234.56"));
  EXPECT_TRUE(RBC_CARD_LAYOUT.ignorable.match(""));
  // Text that merely looks harmless is not ignorable, so a line reading "Continued" has to be
  // accounted for elsewhere.
  EXPECT_FALSE(RBC_CARD_LAYOUT.ignorable.match("Continued"));
  // Rule names are the layout's prefix plus the short name. The fixture test counts exclusions by
  // this full string, so changing the prefix breaks it as well.
  EXPECT_EQ(RBC_CARD_LAYOUT.rule("card_subtotal"), "rbc_card.card_subtotal");
}

}  // namespace
}  // namespace cw::rbc_card
