/*
 * Checks the Xero CSV and OFX writers against exact expected text, both for the files they return
 * and for the messages they refuse with. The tests start from the shared golden statements and
 * alter fields where a case needs it. Two helpers turn a thrown ExportRefused into its message, or
 * give "written" when nothing was thrown, so a single string comparison covers both outcomes. The
 * last test exercises the cheque-number reader on descriptions alone.
 */
#include "engine/export/xero/xero.h"

#include <gtest/gtest.h>

#include "engine/export/flat/qbo_file.h"
#include "engine/export/refusal.h"
#include "engine/export/text.h"
#include "engine/export/xero/cheque_number.h"
#include "tests/engine/export/writer_fixture.h"

namespace cw {
namespace {

// The OFX writers take the time as an argument, so two calls can be compared byte for byte only
// when both are given this same moment.
const LocalDateTime kMoment = make_local_date_time(*make_date(2025, 3, 1), 9, 30, 5);
const std::string kHeader = "*Date,*Amount,Payee,Description,Reference,Cheque Number\r\n";

TEST(XeroBankCsv, GoldenBankAndMarkedCardFiles) {
  // Dates come out day first. The accented letter and the long dash are folded to ASCII, and the
  // comma and quotes in that description force a quoted field with its inner quotes doubled.
  EXPECT_EQ(xero_bank_csv(testing::golden_bank(), false),
            kHeader +
                "05/01/2025,-25.00,,CHQ#000457 RENT,,457\r\n"
                "10/01/2025,125.00,,\"Cafe - Montreal, \"\"deposit\"\"\",,\r\n");
  // On a card the signs are the reverse of what the bank rows show: the 45.20 CREDIT row is
  // written as -45.20 and the 100.00 DEBIT row as 100.00. The apostrophe keeps a description that
  // begins with "=" from being read as a formula.
  EXPECT_EQ(xero_bank_csv(testing::golden_card(), false),
            kHeader +
                "03/02/2025,-45.20,,'=COFFEE & CO,,\r\n"
                "20/02/2025,100.00,,PAYMENT - THANK YOU,,\r\n");
  // Marking adds a leading Status column and a prefix on each description. Only the first row
  // names checks, since only it carries flags. The apostrophe is gone because the text no longer
  // begins with "=".
  EXPECT_EQ(xero_bank_csv(testing::marked_card(), true),
            "Status," + kHeader +
                "\"NOT RECONCILED (FAILED); flagged by running_balance, integrity.coverage\",03/02/2025,-45.20,,"
                "NOT RECONCILED - =COFFEE & CO,,\r\n"
                "NOT RECONCILED (FAILED),20/02/2025,100.00,,NOT RECONCILED - PAYMENT - THANK YOU,,\r\n");
  Statement empty = testing::golden_bank();
  empty.rows = {};
  EXPECT_EQ(xero_bank_csv(empty, false), kHeader);
}

std::string csv_refusal(const Statement& statement) {
  try {
    (void)xero_bank_csv(statement, false);
  } catch (const ExportRefused& refusal) {
    return refusal.what();
  }
  return "written";
}

std::string ofx_refusal(const Statement& statement) {
  try {
    (void)xero_ofx(statement, false, kMoment);
  } catch (const ExportRefused& refusal) {
    return refusal.what();
  }
  return "written";
}

// Several fields are blanked at once and restored one at a time, so each expected message also
// proves which missing field is reported first. The missing period end leaves nothing after the
// dash in the label.
TEST(XeroWriters, ReadinessRefusalsInOrder) {
  const std::string label = "TD BUSINESS CHEQUING ****12";
  Statement statement = testing::golden_bank();
  statement.document_kind = std::nullopt;
  statement.currency = std::nullopt;
  statement.period_end = std::nullopt;
  statement.rows.edit()[0].date = std::nullopt;
  EXPECT_EQ(csv_refusal(statement), label +
                                        ", 01/01/2025 - : the account type (bank or card) was not established, so "
                                        "Xero signs cannot be set. Export it to Excel or CSV instead.");
  statement.document_kind = "bank_statement";
  EXPECT_EQ(ofx_refusal(statement),
            label + ", 01/01/2025 - : the statement period was not established, so it cannot be exported to Xero.");
  statement.period_end = make_date(2025, 1, 31);
  const std::string full = label + ", 01/01/2025 - 31/01/2025: ";
  EXPECT_EQ(csv_refusal(statement), full +
                                        "a row's date could not be read, so the statement cannot be exported to Xero. "
                                        "Export it to Excel or CSV and date the row by hand.");
  statement.rows.edit()[0].date = make_date(2025, 1, 5);
  EXPECT_EQ(ofx_refusal(statement),
            full + "the statement currency was not established, so it cannot be exported to Xero.");
  statement.currency = "CAD";
  statement.closing = std::nullopt;
  EXPECT_EQ(ofx_refusal(statement), full + "the closing balance was not read, and an OFX file must state it.");
  // The same statement without a closing balance is refused as OFX but written as CSV, which has
  // no balance column.
  EXPECT_EQ(csv_refusal(statement), "written");
}

// The message counts rows from 1, so the row built with index 2 is reported as row 3.
TEST(XeroBankCsv, ZeroLinesAndLongChequeNumbersAreRefused) {
  Statement statement = testing::golden_bank();
  statement.rows.edit().push_back(testing::row(2, "2025-01-12", "CHEQUE 1234567890123", "0.00", DEBIT));
  const std::string full = "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025, row 3: ";
  EXPECT_EQ(csv_refusal(statement), full + "Xero rejects a 0.00 line; this statement has one, so it is not written "
                                           "for Xero. Export CSV or Excel instead.");
  // A 0.00 line does not stop the OFX.
  EXPECT_EQ(ofx_refusal(statement), "written");
}

TEST(XeroOfx, IsTheWebConnectFileWithoutABankId) {
  const ExportOptions with_bid = ExportOptions::make({.intu_bid = {{"td", "12345"}}});
  const std::string ofx = xero_ofx(testing::golden_bank(), false, kMoment);
  EXPECT_EQ(ofx, qbo_file(testing::golden_bank(), false, kMoment));
  EXPECT_EQ(ofx.find("INTU.BID"), std::string::npos);
  // With the option supplied the tag does appear, which shows that the search for it above looks
  // for the right text.
  EXPECT_NE(qbo_file(testing::golden_bank(), false, kMoment, with_bid).find("<INTU.BID>12345"), std::string::npos);
}

// Leading zeros are dropped but one digit is kept, so "000" gives "0". The cheque word must stand
// alone: CHECKING and PAYCHQ do not count. A 13-digit number gives no result rather than a
// shortened one.
TEST(ChequeNumber, OnlyAfterAChequeWord) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"CHQ#000457 RENT", "457"},
      {"PAYMENT 000457", std::nullopt},
      {"cheque: 12", "12"},
      {"Check . 0009", "9"},
      {"CH 000", "0"},
      {"CHQ 1234567890123", std::nullopt},
      {"CHECKING 123", std::nullopt},
      {"PAYCHQ 55", std::nullopt},
  };
  for (const auto& [description, number] : cases) {
    SCOPED_TRACE(description);
    EXPECT_EQ(cheque_number(description), number);
  }
}

}  // namespace
}  // namespace cw
