/*
 * Checks how last year's books become seeded confirmations, from single cells up to whole files.
 * Most tests hand rows straight to read_table, while the last ones go through read_file, which
 * picks a reader by file extension and refuses a file without any coded sheet. A sheet is read in
 * stages: a header row is found, columns are chosen from it, the sheet as a whole settles what
 * signs and slashed dates mean, and then each row is kept or counted under a reason. Because of
 * that sheet-wide evidence, changing one row in a test table can change how the others read.
 */
#include "engine/categorise/seed.h"

#include <gtest/gtest.h>

#include "tests/engine/readers/workbook_builder.h"

namespace cw::categorise {
namespace {

using testing::SheetSpec;
using testing::workbook_bytes;

constexpr std::string_view kNoCodedSheet =
    "No coded sheet was found: a sheet needs a header row with Date, a description (Memo, Description, Payee or "
    "Name) and the account (Account head, Account or Split).";

// An empty string becomes an EmptyCell, as a blank spreadsheet cell would, not a text cell of
// length zero.
SeedRow text_row(const std::vector<std::string>& cells) {
  SeedRow row;
  for (const std::string& cell : cells) {
    if (cell.empty()) {
      row.emplace_back(internal::EmptyCell{});
    } else {
      row.emplace_back(cell);
    }
  }
  return row;
}

// Calls read_table directly, so a table without a header comes back with sheets_read at 0 instead
// of raising the refusal that read_file gives.
SeedResult table(const std::vector<std::vector<std::string>>& rows) {
  std::vector<SeedRow> cells;
  for (const auto& row : rows) cells.push_back(text_row(row));
  return read_table(cells);
}

// Gives the sentence of a SeedError, or "read" when the call succeeded; other exceptions escape
// and fail the test.
template <typename Read>
std::string refusal(Read read) {
  try {
    read();
  } catch (const SeedError& error) {
    return error.what();
  }
  return "read";
}

// The text sits inside the cell itself, so the workbook needs no shared string table. It is not
// escaped, so it must not contain markup characters.
std::string inline_cell(std::string_view reference, std::string_view text) {
  return "<c r=\"" + std::string(reference) + "\" t=\"inlineStr\"><is><t>" + std::string(text) + "</t></is></c>";
}

TEST(SeedTest, HeaderMatching) {
  struct Case {
    std::vector<std::string> header;
    bool found;
  };
  // Header names match after trimming the ends and ignoring case, but otherwise whole: two inner
  // spaces, a trailing colon or a word in front all prevent a match. The last case has no account
  // column, and a sheet needs date, description and account together.
  const Case cases[] = {
      {{" date ", "Account Head", " Memo", "Amount"}, true},
      {{"DATE", "AccountHead", "Payee", "Amount"}, true},
      {{"Date", "Split", "Name", "Amount"}, true},
      {{"Date", "Account  Head", "Memo", "Amount"}, false},
      {{"Date", "Account", "Memo:", "Amount"}, false},
      {{"Txn Date", "Account", "Memo", "Amount"}, false},
      {{"Date", "Memo", "Amount"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header[1] + "/" + c.header[0]);
    const SeedResult result = table({c.header, {"2024-01-05", "Fuel", "SHELL", "12.00"}});
    EXPECT_EQ(result.sheets_read, c.found ? 1 : 0);
    EXPECT_EQ(result.confirmations.size(), c.found ? 1u : 0u);
  }
  // A title block above the header is passed over; a header below the 15th row is not found.
  std::vector<std::vector<std::string>> rows(3, {"Books of Example Ltd"});
  rows.push_back({"Date", "Account", "Memo", "Amount"});
  rows.push_back({"2024-01-05", "Fuel", "SHELL", "12.00"});
  EXPECT_EQ(table(rows).confirmations.size(), 1u);
  rows.insert(rows.begin(), 12, {"filler"});
  EXPECT_EQ(table(rows).sheets_read, 0);
  // With no coded sheet at all, read_file throws instead of returning an empty result.
  EXPECT_EQ(refusal([] { read_file("books.csv", "Date,Memo,Amount\n2024-01-05,SHELL,12\n"); }), kNoCodedSheet);
}

TEST(SeedTest, SplitColumnAndDescriptionColumns) {
  // When a sheet has both Account and Split, the Split column holds the head: Account names the
  // bank side, "Chequing", on both rows. An empty memo falls back to the name, so the first row is
  // described as "Shell".
  const SeedResult register_export = table({{"Date", "Name", "Memo", "Account", "Split", "Amount"},
                                            {"2024-01-05", "Shell", "", "Chequing", "Fuel", "-12.00"},
                                            {"2024-01-06", "Shell", "Card 44", "Chequing", "Fuel", "-12.00"}});
  ASSERT_EQ(register_export.confirmations.size(), 2u);
  EXPECT_EQ(register_export.confirmations[0].account, "Fuel");
  EXPECT_EQ(register_export.confirmations[0].description, "Shell");
  EXPECT_EQ(register_export.confirmations[1].description, "Card 44");

  // Beside a memo the Description column is never read.
  const SeedResult memo_beside = table({{"Date", "Account", "Memo", "Description", "Payee", "Amount"},
                                        {"2024-01-05", "Fuel", "", "Car", "Shell", "12"},
                                        {"2024-01-05", "Fuel", "", "Car", "", "12"}});
  ASSERT_EQ(memo_beside.confirmations.size(), 1u);
  EXPECT_EQ(memo_beside.confirmations[0].description, "Shell");
  EXPECT_EQ(memo_beside.skips("no_description"), 1);
}

TEST(SeedTest, DirectionsAndSignEvidence) {
  struct Case {
    const char* out;
    const char* in;
    std::optional<Direction> expected;
  };
  // Debit means money out and Credit money in, and a zero counts as blank, so 0.00 beside 12.00 is
  // money in. When both sides hold an amount the row is kept with its direction unknown.
  const Case cases[] = {
      {"12.00", "", Direction::kOut},
      {"", "12.00", Direction::kIn},
      {"0.00", "12.00", Direction::kIn},
      {"12.00", "12.00", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.out) + "|" + c.in);
    const SeedResult result = table({{"Date", "Account", "Memo", "Debit", "Credit"}, {"2024-01-05", "Fuel", "SHELL", c.out, c.in}});
    ASSERT_EQ(result.confirmations.size(), 1u);
    EXPECT_EQ(result.confirmations[0].direction, c.expected);
  }
  // Debit is earlier in the money-out list than Payment and Withdrawals.
  const SeedResult priority = table({{"Date", "Account", "Memo", "Payment", "Debit", "Withdrawals"},
                                     {"2024-01-05", "Fuel", "SHELL", "", "12.00", ""},
                                     {"2024-01-05", "Fuel", "SHELL", "12.00", "", "12.00"}});
  EXPECT_EQ(priority.confirmations.size(), 1u);
  EXPECT_EQ(priority.skips("no_amount"), 1);

  const std::vector<std::string> header = {"Date", "Account", "Memo", "Amount"};
  // Without a negative anywhere in the column, a positive amount says nothing about direction,
  // because the export may simply drop signs.
  const SeedResult unsigned_amounts = table({header, {"2024-01-05", "Fuel", "SHELL", "12.00"}, {"2024-01-05", "Sales", "SALE", "40"}});
  for (const Confirmation& confirmation : unsigned_amounts.confirmations) EXPECT_EQ(confirmation.direction, std::nullopt);
  // One negative amount anywhere, even on a row later skipped, makes the column signed.
  const SeedResult signed_amounts = table({header, {"2024-01-05", "Fuel", "SHELL", "12.00"},
                                           {"2024-01-05", "Uncategorized Expense", "X", "-3"}, {"2024-01-05", "Sales", "SALE", "(40)"}});
  ASSERT_EQ(signed_amounts.confirmations.size(), 2u);
  // The same "12.00" that had no direction above now reads as money in, and "(40)" reads as -40,
  // money out.
  EXPECT_EQ(signed_amounts.confirmations[0].direction, Direction::kIn);
  EXPECT_EQ(signed_amounts.confirmations[1].direction, Direction::kOut);
  EXPECT_EQ(signed_amounts.skips("placeholder_head"), 1);

  // In a table a zero amount drops the row as no_amount.
  const SeedResult zero = table({header, {"2024-01-05", "Fuel", "SHELL", "0.00"}});
  EXPECT_EQ(zero.skips("no_amount"), 1);
  // Money columns are not needed for the header to be found, so the sheet counts as read while its
  // row is skipped.
  const SeedResult no_money_columns = table({{"Date", "Account", "Memo"}, {"2024-01-05", "Fuel", "SHELL"}});
  EXPECT_EQ(no_money_columns.skips("no_amount"), 1);
  EXPECT_EQ(no_money_columns.sheets_read, 1);
}

TEST(SeedTest, MoneyReadsAndMisses) {
  struct Case {
    const char* text;
    const char* plain;  // nullptr: no amount
  };
  // Dollar signs, commas and spaces, including the no-break space, are removed, and brackets make
  // the amount negative. A comma is not taken as a decimal mark, so "12,50" reads as 1250. Forms
  // outside this pattern give no amount: a trailing sign or CR, a plus, a point without digits on
  // both sides, a minus inside brackets, or an exponent.
  const Case cases[] = {
      {"$1,234.56", "1234.56"}, {"1 234.56", "1234.56"}, {"1\u00a0234.56", "1234.56"}, {"(45.00)", "-45.00"},
      {"-45", "-45"},           {"-$12.50", "-12.50"},   {"45", "45"},               {"12,50", "1250"},
      {"45.00 CR", nullptr},    {"45.00-", nullptr},     {"+45", nullptr},           {".50", nullptr},
      {"12.", nullptr},         {"(-45.00)", nullptr},   {"", nullptr},              {"1E+2", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Decimal> money = seed_money(Cell(std::string(c.text)));
    if (c.plain == nullptr) {
      EXPECT_EQ(money, std::nullopt);
    } else {
      ASSERT_TRUE(money.has_value());
      EXPECT_EQ(money->plain(), c.plain);
    }
  }
  EXPECT_EQ(seed_money(Cell(true)), std::nullopt);
  // A floating-point cell is read through its short decimal form, giving 12.1 and not the long
  // binary expansion of that double.
  EXPECT_EQ(seed_money(Cell(12.1))->plain(), "12.1");
  // Exponents are refused in text cells only; a numeric cell this small still reads, and prints in
  // full.
  EXPECT_EQ(seed_money(Cell(1e-05))->plain(), "0.00001");
  EXPECT_EQ(seed_money(Cell(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
  EXPECT_EQ(seed_money(Cell(internal::WholeNumber{"-7"}))->plain(), "-7");
}

TEST(SeedTest, Placeholders) {
  // Both the z and the s spelling count, and so does a word such as "Suspense" within a longer
  // head. "Split" is different: it must be the whole head, with or without a hyphen at either end,
  // which is why "Splitting costs" is an ordinary account.
  for (const char* head : {"Uncategorized Expense", "uncategorised income", "Ask My Accountant", "GST Suspense", "To Discuss",
                           "-SPLIT-", "Split", "-SPLIT", "SPLIT-", " split "}) {
    EXPECT_TRUE(is_placeholder(head)) << head;
  }
  for (const char* head : {"Splitting costs", "Suspended rent", "6060 \u00b7 Fuel"}) EXPECT_FALSE(is_placeholder(head)) << head;
}

TEST(SeedTest, RowsCountedByWhatTheyLack) {
  // A row lacking one thing is counted under that reason. The third row lacks both description and
  // head and is passed over uncounted, so five rows give two confirmations and two skips.
  const SeedResult result = table({{"Date", "Account", "Memo", "Tax Code", "Amount"},
                                   {"2024-01-05", "Fuel", "", "", "12"},
                                   {"2024-01-05", "", "SHELL", "", "12"},
                                   {"2024-01-05", "", "", "", "12"},
                                   {"2024-01-05", "  6060 \u00b7 Fuel ", " SHELL ", " HST ", "12"},
                                   {"2024-01-05", "Fuel", "SHELL", "", "12"}});
  EXPECT_EQ(result.skips("no_description"), 1);
  EXPECT_EQ(result.skips("no_head"), 1);
  EXPECT_EQ(result.skipped.size(), 2u);
  ASSERT_EQ(result.confirmations.size(), 2u);
  // Head, description and tax code are all trimmed, and the account keeps its number as written.
  EXPECT_EQ(result.confirmations[0], (Confirmation{.description = "SHELL",
                                                   .account = "6060 \u00b7 Fuel",
                                                   .tax_code = "HST",
                                                   .direction = std::nullopt,
                                                   .when = make_date(2024, 1, 5),
                                                   .source = "seeded"}));
  EXPECT_EQ(result.confirmations[1].tax_code, std::nullopt);
}

TEST(SeedTest, SlashedDatesReadOnlyWithEvidenceOneWay) {
  struct Case {
    std::vector<std::string> dates;
    std::optional<SlashLayout> layout;
    std::vector<std::optional<Date>> read;
  };
  // A slashed date is read only when some date in the column settles the order. In the first case
  // 13 can only be a day, so 02/03/2023 becomes 2 March; in the second 13 comes second, so the
  // same text becomes 3 February. With no evidence, or evidence both ways, slashed dates stay
  // unread while ISO dates still read. Even the impossible 31/02/2023 counts as evidence, since 31
  // cannot be a month. Two-digit years and unpadded ISO dates are not read.
  const Case cases[] = {
      {{"13/01/2023", "02/03/2023"}, SlashLayout::kDmy, {make_date(2023, 1, 13), make_date(2023, 3, 2)}},
      {{"01/13/2023", "02/03/2023"}, SlashLayout::kMdy, {make_date(2023, 1, 13), make_date(2023, 2, 3)}},
      {{"01/02/2023"}, std::nullopt, {std::nullopt}},
      {{"13/01/2023", "01/13/2023", "2023-05-06"}, std::nullopt, {std::nullopt, std::nullopt, make_date(2023, 5, 6)}},
      {{"31/02/2023", "2023-02-30", "2023-13-01"}, SlashLayout::kDmy, {std::nullopt, std::nullopt, std::nullopt}},
      {{"5 / 1 / 2023", "13/1/2023"}, SlashLayout::kDmy, {make_date(2023, 1, 5), make_date(2023, 1, 13)}},
      {{"5/1/23", "2023-1-5", "05-01-2023", "13/01/2023"}, SlashLayout::kDmy,
       {std::nullopt, std::nullopt, std::nullopt, make_date(2023, 1, 13)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dates.front());
    std::vector<std::vector<std::string>> rows = {{"Date", "Account", "Memo", "Amount"}};
    std::vector<Cell> cells;
    for (const std::string& date : c.dates) {
      rows.push_back({date, "Fuel", "SHELL", "12"});
      cells.emplace_back(date);
    }
    EXPECT_EQ(slash_layout(cells), c.layout);
    const SeedResult result = table(rows);
    // An unreadable date does not drop its row, so there are as many confirmations as dates.
    ASSERT_EQ(result.confirmations.size(), c.read.size());
    for (std::size_t index = 0; index < c.read.size(); ++index) EXPECT_EQ(result.confirmations[index].when, c.read[index]);
  }
  // Date cells are read whatever the layout.
  EXPECT_EQ(seed_date(Cell(*make_date(2023, 4, 5))), make_date(2023, 4, 5));
}

TEST(SeedTest, WorkbookSheetsMergedInOrder) {
  // Builds a coded sheet with one complete row and a third row without date or amount. The caller
  // passes the amount cell as raw XML so that it can be a true number and not text.
  const auto sheet = [](const std::string& name, const std::string& head, const std::string& amount_cell) {
    return SheetSpec{.name = name,
                     .rows = "<row r=\"1\">" + inline_cell("A1", "Date") + inline_cell("B1", "Account") + inline_cell("C1", "Memo") +
                             inline_cell("D1", "Amount") + "</row><row r=\"2\">" + inline_cell("A2", "2024-01-05") +
                             inline_cell("B2", head) + inline_cell("C2", "SHELL") + amount_cell + "</row>" +
                             "<row r=\"3\">" + inline_cell("B3", head) + inline_cell("C3", "NO AMOUNT") + "</row>"};
  };
  // This sheet has no header row, so it is passed over without making the workbook fail.
  const SheetSpec notes{.name = "Notes", .rows = "<row r=\"1\">" + inline_cell("A1", "Reviewed by the office") + "</row>"};
  const std::string bytes = workbook_bytes(
      {.sheets = {sheet("First", "Fuel", "<c r=\"D2\"><v>1E-05</v></c>"), notes, sheet("Second", "Rent", "<c r=\"D2\"><v>-900</v></c>")}});
  // The extension is matched whatever its case.
  const SeedResult result = read_file("books.XLSX", bytes);
  EXPECT_EQ(result.sheets_read, 2);
  ASSERT_EQ(result.confirmations.size(), 2u);
  EXPECT_EQ(result.confirmations[0].account, "Fuel");
  EXPECT_EQ(result.confirmations[1].account, "Rent");
  // One from the "NO AMOUNT" row of each coded sheet, which shows that the skip counts are added
  // together across sheets.
  EXPECT_EQ(result.skips("no_amount"), 2);
  // The float cell 1e-05 reads exactly as 0.00001, an amount that keeps its row; sign
  // evidence is each sheet's own.
  EXPECT_EQ(result.confirmations[0].direction, std::nullopt);
  EXPECT_EQ(result.confirmations[1].direction, Direction::kOut);
  EXPECT_EQ(read_file("books.xlsm", bytes).sheets_read, 2);
}

TEST(SeedTest, FileNamesAndRefusals) {
  const std::string csv = "Date,Account,Memo,Amount\n2024-01-05,Fuel,SHELL,12\n";
  EXPECT_EQ(read_file("books.txt", csv).confirmations.size(), 1u);
  // The delimiter is taken from the content, not the extension: in this tab-separated text the
  // comma inside the memo does not split the cell.
  EXPECT_EQ(read_file("books.csv", "Date\tAccount\tMemo\tAmount\n2024-01-05\tFuel\tSHELL, CALGARY\t12\n").confirmations.at(0).description,
            "SHELL, CALGARY");
  // The content is the same CSV that was read above, so the refusal rests on the name alone.
  for (const char* name : {"books.xls", "books"}) {
    EXPECT_EQ(refusal([&] { read_file(name, csv); }), "Bring last year's books as an Excel workbook (.xlsx) or a CSV export.");
  }
  EXPECT_EQ(refusal([] { read_file("books.xlsx", "not a workbook"); }), "That Excel file could not be opened.");
  // Every row skipped is still a read file.
  const SeedResult skipped = read_file("books.csv", "Date,Account,Memo,Amount\n2024-01-05,Ask my accountant,SHELL,12\n");
  // The header was found, so this differs from a file without a coded sheet: the result is empty
  // but nothing is thrown.
  EXPECT_EQ(skipped.sheets_read, 1);
  EXPECT_TRUE(skipped.confirmations.empty());
}

}  // namespace
}  // namespace cw::categorise
