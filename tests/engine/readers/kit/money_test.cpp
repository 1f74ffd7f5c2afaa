#include "engine/readers/kit/money.h"

#include <gtest/gtest.h>

namespace cw::reader_kit {
namespace {

// The shapes the readers print, each against words that sit on either side of its edges.
TEST(KitMoney, WholeWordsOfEachShape) {
  struct Case {
    std::string_view word;
    bool signed_suffix;  // minus, "$", digits ending in a digit, "OD" or "-" after
    bool plain;          // "$", a digit first, nothing after
    bool count_or_total; // no "$", commas anywhere, cents optional
  };
  const Case cases[] = {
      {"1,234.56", true, true, true},
      {"$1,234.56", true, true, false},
      {"-$5.00", true, false, false},
      {"5.00OD", true, false, false},
      {"5.00-", true, false, false},
      {",234.56", true, false, true},
      {"1,.00", false, true, true},
      {"12", false, false, true},
      {"1,234", false, false, true},
      {"12.3", false, false, false},
      {"12.345", false, false, false},
      {"5.00CR", false, false, false},
      {"$ 5.00", false, false, false},
      {"\xd9\xa3.00", true, true, true},  // ARABIC-INDIC DIGIT THREE: any script's digits
  };
  const Regex signed_suffix = money_word({.minus = true, .digits = MoneyDigits::last_digit, .suffix = "OD|-"});
  const Regex plain = money_word({});
  const Regex count_or_total = money_word({.dollar = false, .digits = MoneyDigits::any, .cents_optional = true});
  for (const Case& item : cases) {
    SCOPED_TRACE(item.word);
    EXPECT_EQ(signed_suffix.match(item.word).has_value(), item.signed_suffix);
    EXPECT_EQ(plain.match(item.word).has_value(), item.plain);
    EXPECT_EQ(count_or_total.match(item.word).has_value(), item.count_or_total);
  }
}

TEST(KitMoney, FragmentsSitInsideALayoutsOwnPattern) {
  const Regex anywhere = money_anywhere({.dollar = false});
  const auto found = anywhere.search("CHQ 12 paid 1,250.00OD");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->str(), "1,250.00");
  EXPECT_FALSE(anywhere.search("no figure 12.5"));

  // The fragment captures nothing, so a layout's own groups keep their numbers.
  const Regex caption(R"(^CHEQUE # (\d+) )" + money_pattern({.digits = MoneyDigits::any}) + "$");
  const auto cheque = caption.match("CHEQUE # 104 $1,200.00");
  ASSERT_TRUE(cheque);
  EXPECT_EQ(cheque->group_count(), 1u);
  EXPECT_EQ(cheque->str(1), "104");
}

}  // namespace
}  // namespace cw::reader_kit
