/*
 * Checks that ExportOptions rejects bad settings when it is built, through create(), which returns
 * the error, and make(), which throws it. It also checks how confirmed_code() finds a row's code
 * by statement ref and row index.
 */
#include "engine/export/flat/options.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(ExportOptions, DefaultsAreValid) {
  const ExportOptions options;
  EXPECT_EQ(options.iif_date_format(), "MM/DD/YYYY");
  EXPECT_TRUE(options.intu_bid().empty() && options.account_names().empty() && options.bank_accounts().empty());
  EXPECT_FALSE(options.uncoded_out() || options.uncoded_in());
  EXPECT_TRUE(ExportOptions::create({}).has_value());
}

TEST(ExportOptions, ValidationOrderAndMessages) {
  struct Case {
    const char* why;
    ExportOptionsFields fields;
    const char* message;  // null: valid
  };
  // The layout must match one of two spellings exactly, case included. The bank id cases sit
  // around its limits: no digits, eleven digits, and a letter among digits.
  const char* kLayout = "iif_date_format must be MM/DD/YYYY or DD/MM/YYYY";
  const char* kBid = "an INTU.BID value is one to ten digits";
  const Case cases[] = {
      {"day first", {.iif_date_format = "DD/MM/YYYY"}, nullptr},
      {"lower case layout", {.iif_date_format = "mm/dd/yyyy"}, kLayout},
      {"ISO layout", {.iif_date_format = "YYYY-MM-DD"}, kLayout},
      {"a bank id", {.intu_bid = {{"td", "12345"}}}, nullptr},
      {"an empty bank id", {.intu_bid = {{"td", ""}}}, kBid},
      {"eleven digits", {.intu_bid = {{"td", "12345678901"}}}, kBid},
      {"a letter", {.intu_bid = {{"td", "1234a"}}}, kBid},
      {"both wrong: the layout first", {.intu_bid = {{"td", "x"}}, .iif_date_format = "x"}, kLayout},
  };
  // The last case breaks both rules and expects the layout message, which fixes the order of the
  // checks. Swapping them would change which message a user sees.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Expected<ExportOptions, InvalidValue> options = ExportOptions::create(c.fields);
    if (c.message == nullptr) {
      EXPECT_TRUE(options.has_value());
    } else {
      ASSERT_FALSE(options.has_value());
      // STREQ compares the characters; comparing the two pointers would say nothing about the
      // text.
      EXPECT_STREQ(options.error().what(), c.message);
    }
  }
  EXPECT_THROW((void)ExportOptions::make({.iif_date_format = "x"}), InvalidValue);
}

TEST(ExportOptions, RowCodesAreFoundByStatementAndRow) {
  const Codes codes = {{"document_1", {{0, RowCode{.account = "Rent"}}}}};
  // The result is a pointer, null when either the statement or the row is unknown. ASSERT stops
  // the test here, before the next line dereferences it.
  ASSERT_NE(confirmed_code(codes, "document_1", 0), nullptr);
  EXPECT_FALSE(confirmed_code(codes, "document_1", 0)->tax_code.has_value());
  EXPECT_EQ(confirmed_code(codes, "document_1", 1), nullptr);
  EXPECT_EQ(confirmed_code(codes, "document_2", 0), nullptr);
  EXPECT_EQ(confirmed_code({}, "document_1", 0), nullptr);
}

}  // namespace
}  // namespace cw
