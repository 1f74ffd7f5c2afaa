/*
 * Pins the text that iif_file() writes and the reasons it gives for refusing. Golden tests compare
 * whole files, while the refusal tests go through refusal_of(), which turns the exception into its
 * message. Cases start from chart() and the golden statements and then break or remove something.
 * A row's confirmed code is looked up in account_names, a row without a code takes one of the
 * uncoded accounts, and the statement's own account is found in bank_accounts.
 */
#include "engine/export/flat/iif_file.h"

#include <gtest/gtest.h>

#include "engine/export/flat/cp1252.h"
#include "engine/export/refusal.h"
#include "tests/engine/export/writer_fixture.h"

namespace cw {
namespace {

const std::string kHeader =
    "!TRNS\tTRNSTYPE\tDATE\tACCNT\tNAME\tAMOUNT\tDOCNUM\tMEMO\r\n"
    "!SPL\tTRNSTYPE\tDATE\tACCNT\tNAME\tAMOUNT\tDOCNUM\tMEMO\r\n"
    "!ENDTRNS\r\n";

// Returns the plain fields, not finished ExportOptions, so a test can erase or spoil an entry
// before ExportOptions::make() runs. The account_names keys are the names that codes use and the
// values are what the file shows: a row coded "Rent" is written as "Rent Expense".
ExportOptionsFields chart() {
  return ExportOptionsFields{
      .account_names = {{"Rent", "Rent Expense"}, {"Sales", "Sales\u00b7Income"}},
      .bank_accounts = {{"0123456789ABCDEF", "Chequing Caf\u00e9"}, {"FEDCBA9876543210", "Amex Gold"}},
      .uncoded_out = "Ask My Accountant",
      .uncoded_in = "Uncategorized Income",
  };
}

// Codes are keyed by statement ref, then by row index from 0. The card statement has no entry, so
// its rows fall back to the uncoded accounts.
const Codes kCodes = {{"document_1", {{0, RowCode{.account = "Rent"}}, {1, RowCode{.account = "Sales"}}}}};

// Gives the refusal's message, or "written" when the file was produced. An exception that is not
// an ExportRefused passes through and fails the test.
std::string refusal_of(const std::vector<Statement>& statements, const ExportOptionsFields& fields,
                       const Codes& codes = kCodes) {
  try {
    (void)iif_file(statements, false, ExportOptions::make(fields), codes);
  } catch (const ExportRefused& refusal) {
    return refusal.what();
  }
  return "written";
}

TEST(IifFile, GoldenCleanFileOfABankAndACardStatement) {
  // The two statements share one header. Each row becomes a TRNS line and an SPL line with
  // opposite amounts, such as -25.00 and 25.00, so every transaction sums to zero. Money out is a
  // CHECK at the bank and a CREDIT CARD on the card; money in is a DEPOSIT or a CCARD REFUND.
  // Commas, quotes and a leading equals sign stay as they are, since tabs separate the fields.
  const std::string expected =
      kHeader +
      "TRNS\tCHECK\t01/05/2025\tChequing Caf\xE9\t\t-25.00\t\tCHQ#000457 RENT\r\n"
      "SPL\tCHECK\t01/05/2025\tRent Expense\t\t25.00\t\tCHQ#000457 RENT\r\n"
      "ENDTRNS\r\n"
      "TRNS\tDEPOSIT\t01/10/2025\tChequing Caf\xE9\t\t125.00\t\tCafe - Montreal, \"deposit\"\r\n"
      "SPL\tDEPOSIT\t01/10/2025\tSales\xB7Income\t\t-125.00\t\tCafe - Montreal, \"deposit\"\r\n"
      "ENDTRNS\r\n"
      "TRNS\tCREDIT CARD\t02/03/2025\tAmex Gold\t\t-45.20\t\t=COFFEE & CO\r\n"
      "SPL\tCREDIT CARD\t02/03/2025\tAsk My Accountant\t\t45.20\t\t=COFFEE & CO\r\n"
      "ENDTRNS\r\n"
      "TRNS\tCCARD REFUND\t02/20/2025\tAmex Gold\t\t100.00\t\tPAYMENT - THANK YOU\r\n"
      "SPL\tCCARD REFUND\t02/20/2025\tUncategorized Income\t\t-100.00\t\tPAYMENT - THANK YOU\r\n"
      "ENDTRNS\r\n";
  EXPECT_EQ(iif_file({testing::golden_bank(), testing::golden_card()}, false, ExportOptions::make(chart()), kCodes),
            expected);
}

TEST(IifFile, GoldenMarkedFileDayFirst) {
  ExportOptionsFields fields = chart();
  // With the day first, 3 February turns from 02/03/2025 into 03/02/2025. The marker must appear
  // in the memo of both lines of a transaction.
  fields.iif_date_format = "DD/MM/YYYY";
  const std::string expected =
      kHeader +
      "TRNS\tCREDIT CARD\t03/02/2025\tAmex Gold\t\t-45.20\t\tNOT RECONCILED - =COFFEE & CO\r\n"
      "SPL\tCREDIT CARD\t03/02/2025\tAsk My Accountant\t\t45.20\t\tNOT RECONCILED - =COFFEE & CO\r\n"
      "ENDTRNS\r\n"
      "TRNS\tCCARD REFUND\t20/02/2025\tAmex Gold\t\t100.00\t\tNOT RECONCILED - PAYMENT - THANK YOU\r\n"
      "SPL\tCCARD REFUND\t20/02/2025\tUncategorized Income\t\t-100.00\t\tNOT RECONCILED - PAYMENT - THANK YOU\r\n"
      "ENDTRNS\r\n";
  EXPECT_EQ(iif_file({testing::marked_card()}, true, ExportOptions::make(fields)), expected);
}

TEST(IifFile, RefusalsInTheOrderTheWriterMeetsThem) {
  const std::string kChart =
      "QuickBooks matches accounts by name, so a QuickBooks file needs this client's chart of accounts. Choose the "
      "run's client and import its chart first.";
  const std::string kUndated =
      "A row's date could not be read, so the statement cannot be exported to QuickBooks. Export it to Excel or CSV "
      "and date the row by hand.";
  const std::string bank_label = "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025";
  // This statement lacks both a date and a kind, and the first call lacks a chart as well, so the
  // message shows which test comes first.
  Statement undated = testing::golden_bank();
  undated.rows.edit()[0].date = std::nullopt;
  undated.document_kind = std::nullopt;
  EXPECT_EQ(refusal_of({undated}, {}), kChart);
  // Dated before the kind is tested.
  EXPECT_EQ(refusal_of({undated}, chart()), kUndated);

  // From here on the statement is complete and one entry of the chart is wrong. Without the
  // mapping for its account key id, the statement has no bank account to post to.
  ExportOptionsFields unmapped = chart();
  unmapped.bank_accounts.erase("0123456789ABCDEF");
  EXPECT_EQ(refusal_of({testing::golden_bank()}, unmapped),
            bank_label + ": choose which of the client's QuickBooks accounts this statement belongs to (the client's "
                         "bank accounts), then export again.");
  ExportOptionsFields tab = chart();
  tab.bank_accounts["0123456789ABCDEF"] = "Chequing\tMain";
  EXPECT_EQ(refusal_of({testing::golden_bank()}, tab),
            "The bank account name holds a tab, a line break or a control character.");
  // Greek omega has no place in code page 1252, and U+0081 below falls on one of its undefined
  // bytes. Both are refused, not replaced by another character.
  ExportOptionsFields omega = chart();
  omega.bank_accounts["0123456789ABCDEF"] = "\u03a9 Chequing";
  EXPECT_EQ(refusal_of({testing::golden_bank()}, omega),
            "The bank account name holds a character an IIF file cannot carry. Rename it in QuickBooks, import the "
            "chart again, or post it directly.");
  ExportOptionsFields c1 = chart();
  c1.account_names["Rent"] = "Rent\u0081";
  EXPECT_EQ(refusal_of({testing::golden_bank()}, c1),
            "The account name holds a character an IIF file cannot carry. Rename it in QuickBooks, import the chart "
            "again, or post it directly.");
}

TEST(IifFile, AConfirmedHeadMissingFromTheChartIsNeverPostedUncategorised) {
  // Index 1 is reported as row 2, because messages count from 1. chart() does offer uncategorised
  // accounts, and row 0 may use one, but a row that was given a code must not slip into them.
  const Codes codes = {{"document_1", {{1, RowCode{.account = "Travel"}}}}};
  EXPECT_EQ(refusal_of({testing::golden_bank()}, chart(), codes),
            "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025, row 2: its account head is not in this client's "
            "chart of accounts. Choose another, or import the chart again.");
}

TEST(IifFile, RowsWithoutAnAccountAreCountedOverTheWholeFile) {
  ExportOptionsFields none = chart();
  none.uncoded_out = std::nullopt;
  none.uncoded_in = std::nullopt;
  Statement second = testing::golden_bank();
  // The new ref detaches the copy from the codes of document_1, which leaves both of its rows
  // uncoded.
  second.ref = "document_3";
  // One uncoded row of the first statement, two of the second.
  const Codes codes = {{"document_1", {{0, RowCode{.account = "Rent"}}}}};
  EXPECT_EQ(refusal_of({testing::golden_bank(), second}, none, codes),
            "3 row(s) have no confirmed account head. Code them, or choose the uncategorised accounts they should go "
            "to for this export.");
  // The money-out account is still set, so the second statement's first row now has a place to go.
  // The money-in row of each statement remains, which makes two.
  ExportOptionsFields out_only = chart();
  out_only.uncoded_in = std::nullopt;
  EXPECT_EQ(refusal_of({testing::golden_bank(), second}, out_only, codes).substr(0, 10), "2 row(s) h");
  // A zero amount is money in: a deposit that takes the money-in account.
  Statement zero = testing::golden_bank();
  // The row is passed as DEBIT, yet a deposit is expected: the amount decides the transaction
  // type, not the direction.
  zero.rows = {testing::row(0, "2025-01-05", "FEE REVERSAL", "0.00", DEBIT)};
  const std::string file = iif_file({zero}, false, ExportOptions::make(chart()), {});
  EXPECT_NE(file.find("SPL\tDEPOSIT\t01/05/2025\tUncategorized Income\t\t0.00\t"), std::string::npos);
}

TEST(IifFile, CodePageTable) {
  // The literal is split before the last A because a hex escape takes in every hex digit that
  // follows, and "\xA0A" would be read as one oversized character.
  EXPECT_EQ(encode_cp1252("\u20ac\u0178\u00ff\u00a0A"), std::string("\x80\x9F\xFF\xA0" "A"));
  // The first five have no character assigned to their byte in code page 1252. U+0080 is refused
  // because byte 0x80 belongs to the euro sign, and U+0100 because it has no byte at all.
  for (const char* undefined : {"\u0081", "\u008d", "\u008f", "\u0090", "\u009d", "\u0080", "\u0100"}) {
    EXPECT_FALSE(encode_cp1252(undefined).has_value()) << undefined;
  }
}

}  // namespace
}  // namespace cw
