/*
 * Whole CSV exports are compared byte for byte with text written out here, from the leading byte
 * order mark to the last line ending. A clean file and a marked one differ by a Status column in
 * front. Values are written as read, apart from quoting and a guard on text that a spreadsheet
 * would take for a formula.
 */
#include "engine/export/flat/csv_file.h"

#include <gtest/gtest.h>

#include "engine/export/text.h"
#include "tests/engine/export/writer_fixture.h"

namespace cw {
namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeader =
    "Statement,Institution,Product,Account,Currency,Date,Description,Debit,Credit,Statement balance,Page,Row,"
    "Account head,Tax code\r\n";

TEST(CsvFile, GoldenCleanFileOfABankAndACardStatement) {
  // Codes are looked up by statement ref, then by row index. A row without an entry, such as row 1
  // of document_1, leaves its last two columns empty.
  const Codes codes = {{"document_1", {{0, RowCode{.account = "=Rent", .tax_code = "GST"}}}},
                       {"document_2", {{1, RowCode{.account = "Card payments"}}}}};
  // Text starting with = or - gets an apostrophe in front, so a spreadsheet shows it instead of
  // calculating it.
  const std::string expected =
      kBom + kHeader +
      "document_1,TD,BUSINESS CHEQUING,****12,CAD,05/01/2025,CHQ#000457 RENT,25.00,,975.00,1,0,'=Rent,GST\r\n"
      "document_1,TD,BUSINESS CHEQUING,****12,CAD,10/01/2025,\"Caf\u00e9 \u2014 Montr\u00e9al, \"\"deposit\"\"\",,"
      "125.00,1100.00,2,1,,\r\n"
      "document_2,American Express,GOLD CARD,****05,CAD,03/02/2025,'=COFFEE & CO,,45.20,,1,0,,\r\n"
      "document_2,American Express,GOLD CARD,****05,CAD,20/02/2025,PAYMENT - THANK YOU,100.00,,,1,1,Card payments,\r\n";
  EXPECT_EQ(csv_file({testing::golden_bank(), testing::golden_card()}, false, codes), expected);
  // The same statements give the same bytes.
  EXPECT_EQ(csv_file({testing::golden_bank(), testing::golden_card()}, false, codes), expected);
}

TEST(CsvFile, GoldenMarkedFile) {
  const std::string expected =
      kBom + "Status," + kHeader +
      "\"NOT RECONCILED (FAILED); flagged by running_balance, integrity.coverage\",document_2,American Express,"
      "GOLD CARD,****05,CAD,03/02/2025,'=COFFEE & CO,,45.20,,1,0,,\r\n"
      "NOT RECONCILED (FAILED),document_2,American Express,GOLD CARD,****05,CAD,20/02/2025,PAYMENT - THANK YOU,"
      "100.00,,,1,1,,\r\n";
  EXPECT_EQ(csv_file({testing::marked_card()}, true), expected);
}

TEST(CsvFile, WhatWasReadIsWrittenAsItStands) {
  EXPECT_EQ(csv_file({}, false), kBom + kHeader);
  Statement statement = testing::golden_bank();
  statement.document_kind = std::nullopt;
  statement.currency = std::nullopt;
  // The row has no date, so the printed text 31/02 is written even though no such day exists. The
  // description is guarded, but the balance -3.00 is a number and keeps its bare minus.
  statement.rows = {testing::row(0, "", "-ADJUSTMENT\nline two", "5.00", CREDIT, "-3.00")};
  statement.rows.edit()[0].date_text = "31/02";
  EXPECT_EQ(csv_file({statement}, false),
            kBom + kHeader +
                "document_1,TD,BUSINESS CHEQUING,****12,,31/02,\"'-ADJUSTMENT\nline two\",,5.00,-3.00,1,0,,\r\n");
  // 5.001 would lose a tenth of a cent at two decimals, so the writer throws instead of rounding.
  statement.rows.edit()[0].amount = Decimal::from_text("5.001");
  EXPECT_THROW((void)csv_file({statement}, false), SubCentAmount);
}

}  // namespace
}  // namespace cw
