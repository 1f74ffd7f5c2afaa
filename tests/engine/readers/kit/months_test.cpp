/*
 * Checks that a month token is looked up with at most one digit read as a letter, against an
 * upper-case or a title-case table.
 */
#include "engine/readers/kit/months.h"

#include <gtest/gtest.h>

namespace cw::reader_kit {
namespace {

TEST(KitMonths, OneDigitFoldedToTheLetterItStandsFor) {
  struct Case {
    std::string_view token;
    const MonthMap& months;
    std::optional<int> month;
  };
  // DE5 becomes DES, which is no month, and 0C7 would need two digits folded. Letter case is not
  // folded: Oct fails in the upper-case table, while 0ct becomes Oct and is found in the
  // title-case one.
  const Case cases[] = {
      {"OCT", MONTHS_UPPER, 10},          {"0CT", MONTHS_UPPER, 10},          {"5EP", MONTHS_UPPER, 9},
      {"N0V", MONTHS_UPPER, 11},          {"DE5", MONTHS_UPPER, std::nullopt}, {"0C7", MONTHS_UPPER, std::nullopt},
      {"XYZ", MONTHS_UPPER, std::nullopt}, {"Oct", MONTHS_UPPER, std::nullopt}, {"0ct", MONTHS_TITLE, 10},
      {"Au8", MONTHS_TITLE, std::nullopt}, {"", MONTHS_UPPER, std::nullopt},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.token);
    EXPECT_EQ(folded_month(item.token, item.months), item.month);
  }
}

}  // namespace
}  // namespace cw::reader_kit
