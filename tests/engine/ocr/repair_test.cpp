#include "engine/ocr/repair.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace cw {
namespace {

struct RepairCase {
  std::string_view raw;
  std::string_view repaired;
  std::vector<std::string> names;
  std::string_view why;
};

TEST(Repair, RepairTable) {
  const std::vector<RepairCase> cases = {
      {"", "", {}, "empty text"},
      {"Closing Balance 1,234.56", "Closing Balance 1,234.56", {}, "nothing to repair; labels match but do not change"},
      {"3.046.87", "3,046.87", {"thousands_dot"}, "a point in the thousands position"},
      {"1.234.567.89", "1.234.567.89", {}, "two point-separated groups are not touched"},
      {"3. 046.87", "3,046.87", {"separator_spacing", "thousands_dot"}, "closing up feeds the thousands repair"},
      {"12 ,50", "12,50", {"separator_spacing"}, "white space before a comma between digits"},
      {"12.500D", "12.50OD", {"overdrawn_suffix"}, "overdrawn marker read with a zero"},
      {"1:234.56", "1,234.56", {"group_colon"}, "a colon in the thousands position"},
      {"1;234.56", "1,234.56", {"group_colon"}, "a semicolon in the thousands position"},
      {"12..34", "12.34", {"double_stop"}, "a doubled decimal point"},
      {"1,.234,567.89", "1,234,567.89", {"comma_stop"}, "a comma read with a stray point"},
      {"1,234,56", "1,234.56", {"decimal_comma"}, "the last comma of a grouped figure is the decimal point"},
      {"12,34", "12,34", {}, "no thousands group: not a decimal comma"},
      {"12.34.", "12.34", {"trailing_stop"}, "a stop after the decimals at the end"},
      {"12.34. Paid", "12.34 Paid", {"trailing_stop"}, "a stop after the decimals before a space"},
      {"$1,2O4.5o", "$1,204.50", {"letter_zero"}, "letter O in a money figure"},
      {"1,O.00", "1,O.00", {}, "a digit may be missing: not forced"},
      {"OO.OO", "OO.OO", {}, "no digit at all"},
      {"3.O46.87", "3.046.87", {"letter_zero"}, "thousands_dot ran before the O became a zero"},
      {"0CT", "OCT", {"month_letter"}, "zero for O in a month"},
      {"0ct", "Oct", {"month_letter"}, "lower-case letters come back capitalised"},
      {"N0V 5", "NOV 5", {"month_letter"}, "zero for O"},
      {"5EP", "SEP", {"month_letter"}, "five for S"},
      {"FE8", "FEB", {"month_letter"}, "eight for B"},
      {"0CT15", "OCT15", {"month_letter"}, "a month followed by a day number"},
      {"0CT123", "0CT123", {}, "three digits after: not a month candidate"},
      {"0C7", "0C7", {}, "two confused digits"},
      {"123", "123", {}, "no letter"},
      {"oct", "oct", {}, "already a month in any case"},
      {"1 0F 3", "1 OF 3", {"label_letter"}, "OF read with a zero between figures"},
      {"0F 3", "0F 3", {}, "OF only between a digit and a digit"},
      {"c1os1ng", "Closing", {"label_letter"}, "Closing with ones"},
      {"closing", "Closing", {"label_letter"}, "lower-case closing is capitalised"},
      {"D ebits Cred1ts Ba1ance", "Debits Credits Balance", {"label_letter"}, "the label repairs are one step"},
      {"0CT 3.046.87", "OCT 3,046.87", {"thousands_dot", "month_letter"}, "names follow step order"},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.why);
    const RepairedText result = repair(c.raw);
    EXPECT_EQ(result.text, c.repaired);
    EXPECT_EQ(result.repairs, c.names);
  }
}

TEST(Repair, UnicodeDigitsAndSpacesFollowUnicode) {
  // An Arabic-Indic figure is still a figure; a no-break space is white space.
  EXPECT_EQ(repair("\u0663.\u0660\u0664\u0666.\u0668\u0667").text, "\u0663,\u0660\u0664\u0666.\u0668\u0667");
  EXPECT_EQ(repair("12\u00a0.50").text, "12.50");
}

}  // namespace
}  // namespace cw
