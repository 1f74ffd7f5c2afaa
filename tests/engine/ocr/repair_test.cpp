/*
 * Runs raw OCR strings through repair() and checks both the corrected text and the names of the
 * repairs that fired. The main table pairs inputs that must change with near misses that must come
 * back untouched, so loosening a pattern fails as surely as losing one. A second table repairs two
 * readings of the same place and checks whether they then agree. The last test covers digits and
 * spaces outside ASCII.
 */
#include "engine/ocr/repair.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace cw {
namespace {

// One row of the table. An empty names list goes with a repaired text equal to raw: nothing fired,
// nothing changed.
struct RepairCase {
  std::string_view raw;
  std::string_view repaired;
  // In the order the steps run, not the order of the errors in the text. A step is named once
  // however many places it changes: "$1,2O4.5o" has two letters replaced and lists letter_zero
  // once.
  std::vector<std::string> names;
  std::string_view why;
};

TEST(Repair, RepairTable) {
  // Steps run once, in a fixed order, and each sees what the earlier ones left. "3. 046.87" is
  // closed up to "3.046.87", which the thousands step then turns into "3,046.87". "3.O46.87" gets
  // its zero only after the thousands step has passed, so it stops at "3.046.87"; repairing that
  // result again would change it once more. Moving a step therefore changes the expected texts as
  // well as the names.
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
      {"83.150CT15", "83.15OCT15", {"month_letter"}, "a month glued after a figure's two decimals"},
      {"83.15OCT15", "83.15OCT15", {}, "a glued month read right"},
      {"83.1510CT", "83.1510CT", {}, "three decimals: no figure ends before the month"},
      {"310CT2024", "31OCT2024", {"month_letter"}, "a month glued after a two-digit day, then a year"},
      {"50ct24", "5Oct24", {"month_letter"}, "after a one-digit day, a two-digit year"},
      {"1050CT2024", "1050CT2024", {}, "three digits before: not a day"},
      {"A10CT", "A10CT", {}, "a day glued to a letter"},
      {"310CT123", "310CT123", {}, "three digits after: not a year"},
      {"OCTO2", "OCT02", {"month_letter"}, "a letter O in a day after a month"},
      {"Octo9 OCT1O", "Oct09 OCT10", {"month_letter"}, "either case, either place in the day"},
      {"83.15OCTO2", "83.15OCT02", {"month_letter"}, "a glued month's day"},
      {"OCTO", "OCTO", {}, "a lone O makes no day"},
      {"OCTOO NOV4O", "OCTOO NOV4O", {}, "zeroed, not a day of a month"},
      {"OCTOBER DOCTO2", "OCTOBER DOCTO2", {}, "no day after a month"},
      {"0CTO2", "0CTO2", {}, "two confusions in one word"},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.why);
    const RepairedText result = repair(c.raw);
    EXPECT_EQ(result.text, c.repaired);
    // Compares whole lists, so an extra, missing or reordered name fails even when the text is
    // right.
    EXPECT_EQ(result.repairs, c.names);
  }
}

// The month repairs turn a letter into a digit or a digit into a letter, never one
// digit into another: two readings of a date box agree after them only where they
// differed in a letter-shaped character, never where they differed in a digit.
TEST(Repair, MonthRepairsNeverReconcileADigit) {
  struct Readings {
    std::string_view first;
    std::string_view second;
    // Whether the two texts are equal after both have been repaired.
    bool agree;
  };
  // In "83.150CT15" the 0 after the two decimals becomes O, giving "83.15OCT15", which matches the
  // first reading. "83.160CT15" becomes "83.16OCT15", and the differing 6 keeps the pair apart.
  const std::vector<Readings> cases = {
      {"83.15OCT15", "83.150CT15", true},  {"83.15OCT15", "83.160CT15", false}, {"83.15OCT15", "83.150CT16", false},
      {"83.15OCT15", "88.150CT15", false}, {"31OCT2024", "310CT2024", true},   {"31OCT2024", "300CT2024", false},
      {"31OCT2024", "310CT2025", false},   {"OCT02", "OCTO2", true},          {"OCT02", "OCTO3", false},
      {"OCT20", "OCT2O", true},            {"OCT20", "OCT3O", false},        
  };
  for (const Readings& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + std::string(c.second));
    // Checked in both directions: a false row fails if the repairs make its two readings equal.
    EXPECT_EQ(repair(c.first).text == repair(c.second).text, c.agree)
        << repair(c.first).text << " / " << repair(c.second).text;
  }
}

// The escapes spell 3.046.87 in Arabic-Indic digits. Only the first point becomes a comma; the
// digits stay in their own script and are not rewritten as ASCII.
TEST(Repair, UnicodeDigitsAndSpacesFollowUnicode) {
  // An Arabic-Indic figure is still a figure; a no-break space is white space.
  EXPECT_EQ(repair("\u0663.\u0660\u0664\u0666.\u0668\u0667").text, "\u0663,\u0660\u0664\u0666.\u0668\u0667");
  // The no-break space before the point is removed as an ordinary space would be.
  EXPECT_EQ(repair("12\u00a0.50").text, "12.50");
}

}  // namespace
}  // namespace cw
