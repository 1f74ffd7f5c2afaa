/*
 * Pins down how values become text in the pack's CSV files. pack_cell turns one value into a cell
 * and marks text a spreadsheet could run as a formula, is_number decides which such text is a
 * plain number, and pack_day rewrites stored dates. pack_csv then joins guarded cells into a whole
 * file with its byte-order mark, quoting and line ends.
 */
#include "engine/readiness/packs/csv_form.h"

#include <gtest/gtest.h>

namespace cw::readiness {
namespace {

TEST(PackCell, GuardsFormulaStartsThatAreNotNumbers) {
  // Text starting with =, +, -, @, tab or carriage return gets a leading apostrophe unless all of
  // it reads as a number. So "-12.30" stays bare while "-1,000.00" is marked, because the comma
  // stops it being a number. Null gives an empty cell, and a stored integer needs no mark.
  const struct {
    const char* name;
    CellValue value;
    const char* cell;
  } cases[] = {
      {"null", nullptr, ""},
      {"zero", std::int64_t{0}, "0"},
      {"negative whole number", std::int64_t{-42}, "-42"},
      {"negative amount", std::string("-12.30"), "-12.30"},
      {"signed", std::string("+7"), "+7"},
      {"exponent", std::string("-1e5"), "-1e5"},
      {"minus infinity", std::string("-inf"), "-inf"},
      {"signed nan in capitals", std::string("+NaN"), "+NaN"},
      {"tab before a number", std::string("\t42"), "\t42"},
      {"minus with spaces around", std::string("- 5"), "'- 5"},
      {"number padded by spaces", std::string("-5 "), "-5 "},
      {"underscore between digits", std::string("-1_000"), "-1_000"},
      {"Arabic-Indic digits", std::string("-\u0661\u0662\u0663"), "-\u0661\u0662\u0663"},
      {"formula", std::string("=SUM(A1)"), "'=SUM(A1)"},
      {"at sign", std::string("@cmd"), "'@cmd"},
      {"lone minus", std::string("-"), "'-"},
      {"sign and words", std::string("+1 abc"), "'+1 abc"},
      {"tab before words", std::string("\tabc"), "'\tabc"},
      {"thousands separator", std::string("-1,000.00"), "'-1,000.00"},
      {"carriage return first", std::string("\rx"), "'\rx"},
      {"doubled underscore", std::string("-1__0"), "'-1__0"},
      {"hexadecimal", std::string("-0x10"), "'-0x10"},
      {"plain words", std::string("Visa card"), "Visa card"},
      {"formula sign later", std::string("a=b"), "a=b"},
      {"empty text", std::string(""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pack_cell(c.value), c.cell) << c.name;
}

TEST(IsNumber, ReadsNumbersAsFloatDoes) {
  // The grammar is that of Python's float: surrounding whitespace, any letter case for inf and
  // nan, and non-ASCII digits are fine. An underscore must stand between two digits, so "1_0.0_1"
  // passes while "1_.5" and "1__0" fail.
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"5", true},        {"5.", true},       {".5", true},          {"-.5e-3", true},     {"1_000", true},
      {"1_0.0_1", true},  {"1e1_0", true},    {"INFINITY", true},    {"-iNf", true},       {"nan", true},
      {" \t12\n", true},  {"\u0663.\u0664", true},  // Arabic-Indic digits
      {"", false},        {"   ", false},     {".", false},          {"-", false},         {"_1", false},
      {"1_", false},      {"1__0", false},    {"1_.5", false},       {"1._5", false},      {"1e", false},
      {"1e+", false},     {"e5", false},      {"1.2.3", false},      {"$5", false},        {"0x1A", false},
      {"infinit", false}, {"+-1", false},     {"1 000", false},      {"1,000.00", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_number(c.text), c.number) << '"' << c.text << '"';
}

TEST(PackDay, ShowsTheStoredDayDayFirst) {
  // The day is cut by position from the first ten characters: 0-3 year, 5-6 month, 8-9 day.
  // "abcdefghij" thus gives "ij/fg/abcd", and anything shorter than ten gives an empty cell.
  const struct {
    Text iso;
    const char* shown;
  } cases[] = {
      {"2024-03-31", "31/03/2024"},
      {"2024-03-31T09:15:00", "31/03/2024"},
      {std::nullopt, ""},
      {"", ""},
      {"2024-03", ""},
      {"abcdefghij", "ij/fg/abcd"},              // never validated
      {"\u00e9\u00e9\u00e9\u00e9-03-31", "31/03/\u00e9\u00e9\u00e9\u00e9"},  // code points, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(pack_day(c.iso), c.shown) << c.iso.value_or("null");
}

TEST(PackCsv, MarkOnceCrLfAfterEveryRowMinimalQuoting) {
  // The guard is applied before quoting, so the apostrophe lands inside the quotes. A comma, a
  // quote or a carriage return forces quoting, and inner quotes are doubled.
  const std::string file = pack_csv({"account", "amount"}, {{std::string("Visa, business"), std::string("-1,000.00")},
                                                           {std::string("say \"hi\""), nullptr},
                                                           {std::string("\rline"), std::int64_t{3}}});
  EXPECT_EQ(file,
            "\xEF\xBB\xBF"
            "account,amount\r\n"
            "\"Visa, business\",\"'-1,000.00\"\r\n"
            "\"say \"\"hi\"\"\",\r\n"
            "\"'\rline\",3\r\n");
  EXPECT_EQ(pack_csv({"only"}, {}), "\xEF\xBB\xBFonly\r\n");
}

}  // namespace
}  // namespace cw::readiness
