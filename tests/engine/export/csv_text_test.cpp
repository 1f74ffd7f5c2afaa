/*
 * Fields and records are checked against the exact CSV text expected of them: quotes only where a
 * comma, quote or line break calls for them, and CRLF at the end of each record.
 */
#include "engine/export/flat/csv_text.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(CsvText, FieldsAreQuotedOnlyWhereTheyMustBe) {
  struct Case {
    const char* why;
    const char* value;
    const char* written;
  };
  const Case cases[] = {
      {"plain text stands as it is", "Coffee 4.50", "Coffee 4.50"},
      {"an empty field stays empty", "", ""},
      {"a comma is quoted", "Smith, J", "\"Smith, J\""},
      {"a quote is doubled inside quotes", "the \"best\" shop", "\"the \"\"best\"\" shop\""},
      {"a line break is quoted", "two\nlines", "\"two\nlines\""},
      {"a carriage return is quoted", "a\rb", "\"a\rb\""},
      {"a lone quote", "\"", "\"\"\"\""},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    EXPECT_EQ(csv_field(item.value), item.written);
  }
}

TEST(CsvText, ARecordJoinsItsFieldsAndEndsTheLine) {
  EXPECT_EQ(csv_record({"2026-01-02", "Fee, monthly", "", "say \"hi\"", "12.50"}),
            "2026-01-02,\"Fee, monthly\",,\"say \"\"hi\"\"\",12.50\r\n");
  // No fields and one empty field give the same bare line ending; only a second field brings in a
  // comma.
  EXPECT_EQ(csv_record({}), "\r\n");
  EXPECT_EQ(csv_record({""}), "\r\n");
  EXPECT_EQ(csv_record({"", ""}), ",\r\n");
}

}  // namespace
}  // namespace cw
