/*
 * Pins the five CSV files that qb_pack() makes from one statement, as whole files in UTF-16, and
 * the messages it refuses with. Expected text is written as UTF-8 and passed through utf16(), so
 * the goldens stay readable. The files split rows by account kind and direction: checks and
 * deposits for a bank, ccharges and ccredits for a card. A file without rows still carries the
 * header.
 */
#include "engine/export/flat/qb_pack.h"

#include <gtest/gtest.h>

#include "engine/core/unicode.h"
#include "engine/export/refusal.h"
#include "tests/engine/export/writer_fixture.h"

namespace cw {
namespace {

const std::string kHeader = "Date,RefNo,Name,Account,Memo,Amount,TaxCode,TaxAmount,NetAmount,AdjAmount\r\n";

// The bytes a UTF-16LE file with byte-order mark holds for BMP text.
std::string utf16(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  // Writes the low byte first, so U+00B7 becomes B7 00. Two bytes per code point is enough only up
  // to U+FFFF; anything above would lose its upper bits.
  for (const char32_t c : to_code_points(text)) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

// No bank_accounts are set, and the goldens still succeed: the columns have no place for the
// statement's own account.
ExportOptions chart() {
  return ExportOptions::make({
      .account_names = {{"Rent", "Rent Expense"}, {"Sales", "Sales\u00b7Income"}},
      .uncoded_out = "Ask My Accountant",
      .uncoded_in = "Uncategorized Income",
  });
}

using Pack = std::vector<std::pair<std::string, std::string>>;

TEST(QbPack, GoldenBankPack) {
  // The payee holds a comma and quotes, so its field must be quoted and its inner quotes doubled.
  // Row 1 has no code and goes to the money-in account. The amount 25.00 has no minus sign, as the
  // choice of file already says the money went out.
  const Codes codes = {
      {"document_1", {{0, RowCode{.account = "Rent", .tax_code = "GST", .payee = "Landlord, \"Main\" Inc."}}}}};
  const Pack expected = {
      {"checks.csv", utf16(kHeader + "01/05/2025,,\"Landlord, \"\"Main\"\" Inc.\",Rent Expense,CHQ#000457 RENT,25.00,"
                                     "GST,,,\r\n")},
      {"deposits.csv", utf16(kHeader + "01/10/2025,,,Uncategorized Income,\"Cafe - Montreal, \"\"deposit\"\"\",125.00,"
                                       ",,,\r\n")},
      {"ccharges.csv", utf16(kHeader)},
      {"ccredits.csv", utf16(kHeader)},
      {"journal.csv", utf16(kHeader)},
  };
  EXPECT_EQ(qb_pack(testing::golden_bank(), false, chart(), codes), expected);
}

TEST(QbPack, GoldenMarkedCardPack) {
  const Codes codes = {{"document_2", {{1, RowCode{.account = "Sales"}}}}};
  const Pack expected = {
      {"checks.csv", utf16(kHeader)},
      {"deposits.csv", utf16(kHeader)},
      {"ccharges.csv", utf16(kHeader + "02/03/2025,,,Ask My Accountant,NOT RECONCILED - =COFFEE & CO,45.20,,,,\r\n")},
      {"ccredits.csv",
       utf16(kHeader + "02/20/2025,,,Sales\u00b7Income,NOT RECONCILED - PAYMENT - THANK YOU,100.00,,,,\r\n")},
      {"journal.csv", utf16(kHeader)},
  };
  const Pack pack = qb_pack(testing::marked_card(), true, chart(), codes);
  EXPECT_EQ(pack, expected);
  // Checks raw bytes without the help of utf16(). The length 6 is passed because the text contains
  // zero bytes, and the literal is split since D would otherwise be read as part of the hex
  // escape.
  EXPECT_TRUE(pack[0].second.starts_with(std::string("\xFF\xFE" "D\0a\0", 6)));
}

std::string refusal_of(const Statement& statement, const ExportOptions& options, const Codes& codes = {}) {
  try {
    (void)qb_pack(statement, false, options, codes);
  } catch (const ExportRefused& refusal) {
    return refusal.what();
  }
  return "written";
}

TEST(QbPack, Refusals) {
  Statement undated = testing::golden_bank();
  undated.rows.edit()[0].date = std::nullopt;
  undated.document_kind = std::nullopt;
  EXPECT_TRUE(refusal_of(undated, ExportOptions()).starts_with("QuickBooks matches accounts by name"));
  // The kind is tested before the dates here.
  EXPECT_TRUE(refusal_of(undated, chart()).starts_with("The account type (bank or card) was not established"));
  undated.document_kind = "bank_statement";
  EXPECT_TRUE(refusal_of(undated, chart()).starts_with("A row's date could not be read"));

  // Both rows are coded, so neither can be refused for lacking an account and the tab in the name
  // is what remains.
  const ExportOptions tab = ExportOptions::make({.account_names = {{"Rent", "Rent\tExpense"}}});
  const Codes codes = {{"document_1", {{0, RowCode{.account = "Rent"}}, {1, RowCode{.account = "Rent"}}}}};
  EXPECT_EQ(refusal_of(testing::golden_bank(), tab, codes),
            "The account name holds a tab, a line break or a control character.");
  const ExportOptions names_only = ExportOptions::make({.account_names = {{"Rent", "Rent Expense"}}});
  EXPECT_EQ(refusal_of(testing::golden_bank(), names_only),
            "2 row(s) have no confirmed account head. Code them, or choose the uncategorised accounts they should go "
            "to for this export.");
  // Row 1 has no code and no uncategorised account to fall back on, yet the message is about the
  // unknown head of row 0. That refusal comes before the count of uncoded rows.
  EXPECT_EQ(refusal_of(testing::golden_bank(), names_only, {{"document_1", {{0, RowCode{.account = "Travel"}}}}}),
            "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025, row 1: its account head is not in this client's "
            "chart of accounts. Choose another, or import the chart again.");
}

TEST(QbPack, AStatementWithoutRowsGivesFiveHeaderOnlyFiles) {
  Statement statement = testing::golden_bank();
  statement.rows = {};
  const Pack pack = qb_pack(statement, false, chart());
  ASSERT_EQ(pack.size(), 5u);
  for (const auto& [name, bytes] : pack) EXPECT_EQ(bytes, utf16(kHeader)) << name;
}

}  // namespace
}  // namespace cw
