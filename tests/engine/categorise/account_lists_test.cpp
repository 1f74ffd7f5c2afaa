/*
 * Feeds account lists to the parsers as IIF, CSV text, workbook bytes, ready-made tables and
 * QuickBooks rows, and compares the resulting Chart or the exact text of the refusal. The small
 * cell and row builders produce sheet XML that workbook_bytes packs into a workbook, and refusal()
 * turns a ChartError into a string that can be compared. The messages are matched word for word,
 * so rewording one in the parser breaks tests here. The tests share no state and can run in any
 * order.
 */
#include "engine/categorise/account_lists.h"

#include <gtest/gtest.h>

#include "engine/readers/tables.h"
#include "tests/engine/readers/workbook_builder.h"

namespace cw::categorise {
namespace {

using testing::SheetSpec;
using testing::workbook_bytes;
using testing::WorkbookSpec;

// Gives the message of a ChartError, or "read" when nothing was thrown, which matches no message
// expected here. Other kinds of exception pass through and fail the test, so a fault of another
// type is not mistaken for a refusal.
template <typename Read>
std::string refusal(Read read) {
  try {
    read();
  } catch (const ChartError& error) {
    return error.what();
  }
  return "read";
}

// Writes the little-endian byte order mark, then each character followed by a zero high byte. That
// is right for ASCII input only.
std::string utf16le(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

// An inline string keeps its text in the cell, so no shared string table is needed. The text is
// not escaped and must hold no & or < characters.
std::string inline_cell(std::string_view reference, std::string_view text) {
  return "<c r=\"" + std::string(reference) + "\" t=\"inlineStr\"><is><t>" + std::string(text) + "</t></is></c>";
}
// Without a type attribute the cell is numeric, and its stored spelling, such as 7700.0, goes into
// the file as given.
std::string number_cell(std::string_view reference, std::string_view stored) {
  return "<c r=\"" + std::string(reference) + "\"><v>" + std::string(stored) + "</v></c>";
}
// The number has to agree with the references of the cells passed in: row 2 takes A2 and B2.
std::string row(int number, const std::string& cells) {
  return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

constexpr std::string_view kNoSheet =
    "No sheet in that workbook holds an account list (an account name column and a Type column).";
constexpr std::string_view kNoHeader =
    "No account list was found: the file needs a header row with an account name column (Account, Name or Full "
    "name) and a Type column.";
constexpr std::string_view kDuplicate = "Two accounts have the same name; QuickBooks allows one. Fix the list.";

TEST(AccountListTest, TheSuffixAloneChoosesTheReader) {
  const std::string csv = "Account,Type\nRent,Expense\n";
  EXPECT_EQ(parse_file("list.txt", csv).source, "csv");
  EXPECT_EQ(parse_file("list.CSV", csv).source, "csv");
  EXPECT_EQ(parse_file("LIST.IIF", "!ACCNT\tNAME\tACCNTTYPE\nACCNT\tRent\tEXP\n").source, "iif");
  const std::string workbook = workbook_bytes(
      {.sheets = {{.name = "S", .rows = row(1, inline_cell("A1", "Account") + inline_cell("B1", "Type")) +
                                        row(2, inline_cell("A2", "Rent") + inline_cell("B2", "Expense"))}}});
  EXPECT_EQ(parse_file("list.xlsm", workbook).source, "xlsx");
  // The bytes are a good CSV list each time, so these refusals come from the name alone and the
  // content is not used to guess a format.
  for (const char* name : {"list", "list.xls", "list.pdf"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(refusal([&] { parse_file(name, csv); }), "Import an account list as IIF, CSV or Excel (.xlsx).");
  }
}

// Keywords match in any case and with blanks around them. Of the two name columns the later one
// wins, so the first account is "Chequing" and not "ignored". The row above the header and the row
// with an empty name are dropped, quotation marks stay part of a name, and a row that ends early
// gets an empty type.
TEST(AccountListTest, IifInUtf16WithLowerCaseKeywordsAndOtherBlocks) {
  const std::string text =
      "ACCNT\tAbove the header\tBANK\n"
      " !accnt \tname\tNAME\taccnttype\tACCNUM\tDESC\n"
      "accnt\tignored\tChequing\tBANK\t1000\n"
      "!TRNS\tTRNSTYPE\tNAME\n"
      "TRNS\tCHEQUE\tSupplier\n"
      "ACCNT\tx\t\"Quoted\"\tEXP\n"
      "ACCNT\tx\t\t\tEXP\n"
      "ACCNT\tx\tShort\n";
  const Chart chart = parse_file("export.iif", utf16le(text));
  EXPECT_EQ(chart.source, "iif");
  // The block's rows after !TRNS still count: the header stays until the next !ACCNT.
  EXPECT_EQ(chart.accounts, (std::vector<ChartAccount>{{.name = "Chequing", .qb_type = "BANK", .number = "1000"},
                                                        {.name = "\"Quoted\"", .qb_type = "EXP"},
                                                        {.name = "Short", .qb_type = ""}}));
  EXPECT_EQ(refusal([] { parse_iif(""); }), "This IIF file has no account list (no !ACCNT block).");
  EXPECT_EQ(refusal([] { parse_iif("!ACCNT\tNAME\tACCNTTYPE\r\n"); }), "This IIF file's account list is empty.");
  // A header without ACCNTTYPE is accepted, and names are compared without regard to case, so Rent
  // and RENT clash.
  EXPECT_EQ(refusal([] { parse_iif("!ACCNT\tNAME\nACCNT\tRent\nACCNT\tRENT\n"); }), kDuplicate);
}

TEST(AccountListTest, DecodingByTheBytes) {
  // One byte that is no UTF-8 makes the whole text Windows-1252, undefined bytes U+FFFD.
  EXPECT_EQ(decode("Caf\xE9 \x81 \xE2\x82\xAC"), "Caf\u00e9 \ufffd \u00e2\u201a\u00ac");
  EXPECT_EQ(decode("\xEF\xBB\xBFRent"), "Rent");
  // The length is passed because the bytes contain zeros, at which a plain literal would end.
  EXPECT_EQ(decode(std::string("\xFE\xFF\x00R\x00\xE9", 6)), "R\u00e9");
  // A surrogate pair in little-endian order: D83D gives 3D and DE00 gives 200 above their bases,
  // so 10000 + 3D * 400 + 200 = 1F600, all in hexadecimal.
  EXPECT_EQ(decode(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)), "\U0001F600");
  const Chart chart = parse_csv("Account,Type\nCaf\xE9\x81,Expense\n");
  EXPECT_EQ(chart.accounts.at(0).name, "Caf\u00e9\ufffd");
  // Odd-length or unpaired UTF-16 is a damaged file: refused with what to do.
  for (const std::string& bytes : {std::string("\xFF\xFE" "A\x00" "B", 5), std::string("\xFF\xFE\x00\xDC", 4)}) {
    // The first sample has three bytes after the mark, one and a half units. The second is DC00, a
    // low surrogate with no high one before it.
    EXPECT_THROW((void)decode(bytes), UndecodableText);
    try {
      // decode() throws UndecodableText for these bytes, but through parse_file the same damage
      // has to arrive as a ChartError with the fixed message.
      parse_file("list.csv", bytes);
      ADD_FAILURE() << "decoded";
    } catch (const ChartError& refusal) {
      EXPECT_EQ(std::string_view(refusal.what()), UNDECODABLE_TEXT);
    }
  }
}

TEST(AccountListTest, DelimiterIsTheTabOnlyWhenTabsOutnumberCommas) {
  const Chart tabbed = parse_csv("Account\tType\nMeals, travel\tExpense\nRent\tExpense\n");
  EXPECT_EQ(tabbed.accounts.at(0).name, "Meals, travel");
  // As many tabs as commas: the comma.
  const Chart tie = parse_csv("Account,Type\nA\tB,Expense\n");
  EXPECT_EQ(tie.accounts.at(0).name, "A\tB");
  // Inside quotes a line break and a comma are plain text and a doubled quotation mark stands for
  // one. The blank before Expense is trimmed.
  const Chart quoted = parse_csv("Account,Type\r\n\"Line\nbreak, \"\"kept\"\"\", Expense\r\n");
  EXPECT_EQ(quoted.accounts.at(0).name, "Line\nbreak, \"kept\"");
  EXPECT_EQ(quoted.accounts.at(0).qb_type, "Expense");
  // A record ended by a bare carriage return is a fault of the text, not a refusal.
  try {
    // Only InvalidValue passes. The ChartError handler stands first, so a ChartError would be
    // reported as a failure even if it were a kind of InvalidValue.
    parse_csv("Account,Type\rRent,Expense\n");
    ADD_FAILURE() << "read";
  } catch (const ChartError&) {
    ADD_FAILURE() << "refused as a chart";
  } catch (const InvalidValue&) {
  }
}

TEST(AccountListTest, HeaderRowSoughtInTheFirstFifteenRows) {
  // The position counts from 1: 15 means fourteen title rows and then the header, the last place
  // where it is still found, and 16 is one too far.
  const auto table_with_header_at = [](std::size_t position) {
    std::vector<std::vector<std::string>> rows(position - 1, std::vector<std::string>{"Title"});
    rows.push_back({"Account", "Type"});
    rows.push_back({"Rent", "Expense"});
    return rows;
  };
  EXPECT_EQ(parse_table(table_with_header_at(15), "csv").accounts.size(), 1u);
  EXPECT_EQ(refusal([&] { parse_table(table_with_header_at(16), "csv"); }), kNoHeader);
  EXPECT_EQ(refusal([] { parse_csv(""); }), kNoHeader);
  // Rows whose name is empty or only blanks are dropped without complaint. Here none are left,
  // which is reported differently from a missing header.
  EXPECT_EQ(refusal([] { parse_csv("Account,Type\n,Expense\n  ,Bank\n"); }),
            "The account list has a header but no accounts under it.");
}

TEST(AccountListTest, ColumnsByPriorityNumbersAndPrintedHeads) {
  struct Case {
    std::vector<std::string> header;
    std::vector<std::string> cells;
    ChartAccount expected;
  };
  // Full name beats Account and Account Type beats Type wherever they stand; of two equal heads
  // the left one wins, unlike in IIF. A number loses an ending of exactly ".0", so 7700.0 becomes
  // 7700 while 7700.00 and 7700.5 stay. A printed "7700 · Name" is split only when the dot has
  // blanks around it and the number column is absent or empty; with 7710 in that column the name
  // stays whole.
  const Case cases[] = {
      {{"Account", "Full name", "Type"}, {"Short", "Parent:Short", "Expense"}, {.name = "Parent:Short", .qb_type = "Expense"}},
      {{"Type", "Account Type", "Account"}, {"x", "Bank", "Chequing"}, {.name = "Chequing", .qb_type = "Bank"}},
      {{"Account", "Type", "Account"}, {"Left", "Expense", "Right"}, {.name = "Left", .qb_type = "Expense"}},
      {{" account ", "TYPE", "Num"}, {"Rent", "Expense", "7700.0"}, {.name = "Rent", .qb_type = "Expense", .number = "7700"}},
      {{"Account", "Type", "Number"}, {"Rent", "Expense", "7700.00"}, {.name = "Rent", .qb_type = "Expense", .number = "7700.00"}},
      {{"Account", "Type", "#"}, {"Rent", "Expense", "7700.5"}, {.name = "Rent", .qb_type = "Expense", .number = "7700.5"}},
      {{"Account", "Type", "#"}, {"Rent", "Expense", "   "}, {.name = "Rent", .qb_type = "Expense"}},
      {{"Account", "Type"}, {"7700 \u00b7 Bank Service Charges", "Expense"},
       {.name = "Bank Service Charges", .qb_type = "Expense", .number = "7700"}},
      {{"Account", "Type", "#"}, {"7700 \u00b7 Bank Service Charges", "Expense", ""},
       {.name = "Bank Service Charges", .qb_type = "Expense", .number = "7700"}},
      {{"Account", "Type", "#"}, {"7700 \u00b7 Bank Service Charges", "Expense", "7710"},
       {.name = "7700 \u00b7 Bank Service Charges", .qb_type = "Expense", .number = "7710"}},
      {{"Account", "Type"}, {"7700 - Bank Service Charges", "Expense"}, {.name = "7700 - Bank Service Charges", .qb_type = "Expense"}},
      {{"Account", "Type"}, {"7700\u00b7Bank Service Charges", "Expense"}, {.name = "7700\u00b7Bank Service Charges", .qb_type = "Expense"}},
      {{"Account", "Type"}, {"Totals"}, {.name = "Totals", .qb_type = ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells.front());
    const Chart chart = parse_table({c.header, c.cells}, "csv");
    // Has to stop the test on a mismatch, because the next line reads the first account.
    ASSERT_EQ(chart.accounts.size(), 1u);
    EXPECT_EQ(chart.accounts[0], c.expected);
  }
}

TEST(AccountListTest, WorkbookSheetsSearchedInOrder) {
  const std::string header = inline_cell("A1", "Account") + inline_cell("B1", "Type") + inline_cell("C1", "Number");
  const SheetSpec cover{.name = "Cover", .rows = row(1, inline_cell("A1", "Chart of accounts for 2024"))};
  const SheetSpec list{.name = "List", .rows = row(1, header) + row(2, inline_cell("A2", "Rent") + inline_cell("B2", "Expense") +
                                                                          number_cell("C2", "7700.0"))};
  const SheetSpec second{.name = "Other", .rows = row(3, header) + row(4, inline_cell("A4", "Other") + inline_cell("B4", "Bank"))};
  // Cover has no header and is passed over, List supplies the chart, and the accounts on Other are
  // not added to it.
  const Chart chart = parse_xlsx(workbook_bytes({.sheets = {cover, list, second}}));
  EXPECT_EQ(chart.source, "xlsx");
  EXPECT_EQ(chart.accounts, (std::vector<ChartAccount>{{.name = "Rent", .qb_type = "Expense", .number = "7700"}}));
  // Each sheet is read only when the ones before it held no list, so a broken sheet
  // after the winner is never read.
  const SheetSpec broken{.name = "Broken", .rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row>"};
  EXPECT_EQ(parse_xlsx(workbook_bytes({.sheets = {list, broken}})).accounts.size(), 1u);
  // Here the broken sheet is reached before the list, and its error ends the search instead of
  // being skipped.
  EXPECT_THROW(parse_xlsx(workbook_bytes({.sheets = {cover, broken, list}})), TableError);

  const SheetSpec twins{.name = "Twins", .rows = row(1, header) + row(2, inline_cell("A2", "Rent") + inline_cell("B2", "Expense")) +
                                                   row(3, inline_cell("A3", "RENT") + inline_cell("B3", "Expense"))};
  // Rent and RENT on one sheet make it count as holding no list, so a workbook gets the general
  // message where the CSV text below gets the one about duplicates.
  EXPECT_EQ(refusal([&] { parse_xlsx(workbook_bytes({.sheets = {cover, twins}})); }), kNoSheet);
  // Blanks at the ends are ignored as well as case: "rent " equals "Rent".
  EXPECT_EQ(refusal([] { parse_csv("Account,Type\nRent,Expense\nrent ,Expense\n"); }), kDuplicate);
  EXPECT_EQ(refusal([] { parse_file("list.xlsx", "these bytes are no workbook"); }), "That Excel file could not be opened.");
}

TEST(AccountListTest, QuickBooksAccountsTakenUnchanged) {
  // Having no accounts is a valid answer from QuickBooks, whereas a file with none is refused.
  const Chart empty = from_qbxml({});
  EXPECT_TRUE(empty.accounts.empty());
  EXPECT_EQ(empty.source, "qbxml");
  // Nothing is tidied on this path: the blanks around Rent, the empty type and the ending of
  // 6060.0 all survive, though a table would turn 7700.0 into 7700.
  const Chart chart = from_qbxml({{" Rent ", "Expense", std::nullopt}, {"Fuel", "", "6060.0"}});
  EXPECT_EQ(chart.accounts, (std::vector<ChartAccount>{{.name = " Rent ", .qb_type = "Expense"},
                                                        {.name = "Fuel", .qb_type = "", .number = "6060.0"}}));
  // The ban on equal names still holds here, again without regard to case.
  EXPECT_EQ(refusal([] { from_qbxml({{"Rent", "Expense", std::nullopt}, {"rENT", "Expense", std::nullopt}}); }), kDuplicate);
}

}  // namespace
}  // namespace cw::categorise
