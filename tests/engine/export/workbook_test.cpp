/*
 * Checks the workbook export at two levels: statement_sheet is run on a bare worksheet and its XML
 * searched for exact cells, and whole workbooks are unzipped to inspect their parts. The last test
 * has LibreOffice recalculate the file, since matching XML alone cannot show that the formulas
 * give the right balances. Most cases share one two-row statement whose printed balances agree, so
 * cell addresses and amounts can be worked out from it.
 */
#include "engine/export/xlsx/workbook.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/hashing.h"
#include "engine/export/xlsx/statement_sheet.h"
#include "tests/engine/export/statement_fixture.h"

namespace cw {
namespace {

using testing::bank_statement;
using testing::row;

// Returns an empty string when the archive does not open or has no such part, which lets a test
// check that a sheet is absent. The zip source reads the caller's bytes without owning them, so
// the archive must outlive the handle.
std::string part_of(const std::string& archive, const std::string& name) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  std::string content;
  zip_stat_t stat;
  if (zip != nullptr && zip_stat(zip, name.c_str(), 0, &stat) == 0) {
    zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
    content.resize(stat.size);
    zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
  }
  if (zip != nullptr) zip_close(zip);
  return content;
}

bool has(const std::string& xml, const std::string& fragment) { return xml.find(fragment) != std::string::npos; }

// The rows reconcile: 1000.00 + 150.00 = 1150.00, then - 50.00 = 1100.00, the fixture's closing
// balance. Changing an amount breaks the cell and recalculation checks below.
Statement two_row_statement() {
  Statement statement = bank_statement();
  statement.rows = {row(0, "2025-01-05", "=cmd|' /C calc'!A0", "150.00", CREDIT, "1150.00"),
                    row(1, "2025-01-09", "Cheque 12", "50.00", DEBIT, "1100.00")};
  return statement;
}

const Run kRun{.parser_version = "1b.0", .statements = {}, .refused = {}, .inventory_complete = true};
// A fixed time makes the certificate text predictable. The 59 seconds show that the minute is cut,
// not rounded: it prints as 16:42.
const LocalDateTime kGenerated = make_local_date_time(*make_date(2025, 2, 7), 16, 42, 59);

TEST(StatementSheetTest, HouseLayoutWithLiveBalance) {
  xlsx::Workbook book;
  xlsx::Worksheet& sheet = book.add_sheet("S");
  // Codes are looked up by statement reference, then by row index. Index 1 is the second row,
  // which lands on sheet row 4 after the header and the opening balance.
  const Codes codes = {{"document_1", {{1, RowCode{.account = "Bank charges"}}}}};
  statement_sheet(sheet, two_row_statement(), false, &codes);
  const std::string xml = sheet.xml();
  EXPECT_TRUE(has(xml, "<c r=\"C2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Opening balance (printed)</t>"));
  EXPECT_TRUE(has(xml, "<c r=\"H2\" s=\"1\"><v>1000.00</v></c>"));
  EXPECT_TRUE(has(xml, "<c r=\"A3\" s=\"2\"><v>45662</v></c>"));  // 5 January 2025
  // A description that looks like a formula stays text.
  EXPECT_TRUE(has(xml, "<c r=\"C3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">=cmd|' /C calc'!A0</t>"));
  EXPECT_TRUE(has(xml, "<c r=\"G3\" s=\"1\"><v>150.00</v></c>"));
  // Credits in column G add and debits in F subtract, starting from the printed opening balance in
  // H2, so correcting an amount in the sheet moves the balances after it.
  EXPECT_TRUE(has(xml, "<c r=\"H3\" s=\"1\"><f>H2+G3-F3</f></c>"));
  EXPECT_TRUE(has(xml, "<c r=\"F4\" s=\"1\"><v>50.00</v></c>"));
  EXPECT_TRUE(has(xml, "<c r=\"D4\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Bank charges</t>"));
  EXPECT_TRUE(has(xml, "<c r=\"E4\" t=\"inlineStr\"><is><t xml:space=\"preserve\"></t>"));
  // The row without a code has no account cell at all, while the coded row gets an empty text cell
  // for the part of its code that is not set.
  EXPECT_FALSE(has(xml, "r=\"D3\""));
  EXPECT_TRUE(has(xml, "<c r=\"J4\"><v>1</v></c>"));
  EXPECT_TRUE(has(xml, "Closing balance (printed)"));
  EXPECT_TRUE(has(xml, "<c r=\"H6\" s=\"1\"><v>1100.00</v></c>"));
  // Last running balance minus printed closing balance, here 1100.00 - 1100.00.
  EXPECT_TRUE(has(xml, "<c r=\"H7\" s=\"1\"><f>H4-H6</f></c>"));
  // The filter stops at the last transaction, so sorting or filtering leaves the closing lines
  // out.
  EXPECT_TRUE(has(xml, "<autoFilter ref=\"A1:J4\"/>"));
  EXPECT_FALSE(has(xml, "<f>=")) << "formulas are stored without their equals sign";
}

TEST(StatementSheetTest, MarkedAndUnchainedVariants) {
  Statement marked = two_row_statement();
  marked.disposition = "FAILED";
  marked.rows.edit()[1].flags = {"value", "running_balance"};
  xlsx::Workbook book;
  xlsx::Worksheet& sheet = book.add_sheet("S");
  // Marking puts an extra column in front, which shifts the others one to the right: the balance
  // formula moves from H2+G3-F3 to I2+H3-G3, and the filter ends at K instead of J.
  statement_sheet(sheet, marked, true, nullptr);
  std::string xml = sheet.xml();
  EXPECT_TRUE(has(xml, "NOT RECONCILED (FAILED)</t>"));
  EXPECT_TRUE(has(xml, "NOT RECONCILED (FAILED); flagged by value, running_balance</t>"));
  EXPECT_TRUE(has(xml, "<f>I2+H3-G3</f>"));
  EXPECT_TRUE(has(xml, "<autoFilter ref=\"A1:K4\"/>"));
  EXPECT_TRUE(has(xml, "<col min=\"1\" max=\"1\" width=\"48\" customWidth=\"1\"/>"));

  Statement unchained = bank_statement();
  // With no opening balance there is nothing to start the running balance from, so the sheet has
  // neither formulas nor a difference line, but the printed closing balance is still written.
  unchained.opening.reset();
  xlsx::Worksheet& bare = book.add_sheet("T");
  statement_sheet(bare, unchained, false, nullptr);
  xml = bare.xml();
  EXPECT_TRUE(has(xml, "Opening balance not printed on the statement: no running balance is calculated"));
  EXPECT_FALSE(has(xml, "<f>"));
  EXPECT_TRUE(has(xml, "<c r=\"H4\" s=\"1\"><v>1100.00</v></c>"));
  EXPECT_FALSE(has(xml, "Difference"));
  EXPECT_TRUE(has(xml, "<autoFilter ref=\"A1:J2\"/>"));
}

TEST(StatementSheetTest, SheetTitles) {
  // Each call adds its result to this set, so the order of the calls matters. Entries are lower
  // case because titles that differ only by case clash in a workbook.
  std::set<std::string> taken = {"summary", "certificate"};
  const std::string long_stem(40, 'x');
  EXPECT_EQ(sheet_title(long_stem, taken), std::string(28, 'x'));
  // The number replaces the end of the title instead of extending it: 26 + 2 = 28 characters, the
  // same length as the unnumbered title and within Excel's limit of 31.
  EXPECT_EQ(sheet_title(long_stem, taken), std::string(26, 'x') + "_2");
  EXPECT_EQ(sheet_title(long_stem, taken), std::string(26, 'x') + "_3");
  EXPECT_EQ(sheet_title("SUMMARY", taken), "SUMMARY_2");
  // Colons and slashes are not allowed in sheet names.
  EXPECT_EQ(sheet_title("td:a/b", taken), "td-a-b");
  EXPECT_EQ(sheet_title("", taken), "Statement");
}

TEST(WorkbookTest, SummaryStatementSheetsAndCertificate) {
  Statement unsupported = bank_statement("document_2");
  unsupported.disposition = "UNSUPPORTED";
  unsupported.institution.reset();
  unsupported.detected_institution = "rbc";
  unsupported.opening.reset();
  unsupported.closing.reset();
  // The first list gets statement sheets, the second gets summary lines. The unsupported statement
  // is only in the second, so it is summarised with "no" in the last column and has no sheet.
  const std::string bytes =
      workbook(kRun, {two_row_statement()}, false, {two_row_statement(), unsupported}, kGenerated, nullptr);
  const std::string book = part_of(bytes, "xl/workbook.xml");
  const auto summary_at = book.find("name=\"Summary\"");
  const auto certificate_at = book.find("name=\"Certificate\"");
  // Both must be found before they are compared: npos is the largest value, so a missing
  // certificate would otherwise pass as coming after the summary.
  ASSERT_NE(summary_at, std::string::npos);
  ASSERT_NE(certificate_at, std::string::npos);
  EXPECT_LT(summary_at, certificate_at);
  const std::string summary = part_of(bytes, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(has(summary, "<autoFilter ref=\"A1:AD3\"/>"));
  EXPECT_TRUE(has(summary, "<c r=\"AD2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">yes</t>"));
  EXPECT_TRUE(has(summary, "<c r=\"AD3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">no</t>"));
  EXPECT_TRUE(has(summary, "<c r=\"L3\"><v>0</v></c>"));
  EXPECT_TRUE(has(summary, "<c r=\"M2\" s=\"1\"><v>1000.00</v></c>"));
  // A missing opening balance leaves the cell out, whereas a zero count is written as 0, so the
  // two can be told apart.
  EXPECT_FALSE(has(summary, "r=\"M3\""));
  EXPECT_TRUE(has(summary, "<c r=\"A5\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Assurance is control-level."));
  const std::string certificate = part_of(bytes, "xl/worksheets/sheet3.xml");
  EXPECT_TRUE(has(certificate, "Generated 07/02/2025 16:42</t>"));
  EXPECT_TRUE(has(certificate, "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Reconciliation certificate"));
  // Summary, one statement and certificate make three sheets; a fourth would mean the unsupported
  // statement got one.
  EXPECT_TRUE(part_of(bytes, "xl/worksheets/sheet4.xml").empty());
}

TEST(WorkbookTest, SummaryCountsAreWholeNumbers) {
  Statement statement = two_row_statement();
  Check counts{.check_id = "counts", .status = "FAIL", .reason = {}, .control_id = {}, .printed = {}, .computed = {},
               .delta = {}, .detail = {}, .integrity = false, .comparisons = {}};
  // A count read with a stray fraction is written as its integer part, as an integer conversion cuts it.
  counts.comparisons = {Comparison{.control_id = "printed_debit_count", .unit = "count", .printed = "14.5",
                                   .basis = "rows_read", .compared = "1", .difference = std::nullopt}};
  statement.checks = {counts};
  const std::string summary = part_of(workbook(kRun, {statement}, true, {statement}, kGenerated, nullptr),
                                      "xl/worksheets/sheet1.xml");
  // Column Y holds the printed debit count and Z the count it was compared with.
  EXPECT_TRUE(has(summary, "<c r=\"Y2\"><v>14</v></c>")) << summary;
  EXPECT_TRUE(has(summary, "<c r=\"Z2\"><v>1</v></c>"));
}

// LibreOffice recomputes the stored formulas; the running balance lands on the printed balances.
TEST(WorkbookTest, SpreadsheetRecomputesRunningBalances) {
  namespace fs = std::filesystem;
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  // The random suffix keeps test runs at the same time out of each other's folder and LibreOffice
  // profile.
  const fs::path dir = fs::temp_directory_path() / ("cw_workbook_" + random_hex(4));
  fs::create_directories(dir);
  {
    // The inner block closes the stream, so the whole file is on disk before LibreOffice opens it.
    std::ofstream out(dir / "book.xlsx", std::ios::binary);
    out << workbook(kRun, {two_row_statement()}, false, {two_row_statement()}, kGenerated, nullptr);
  }
  // A profile inside the temporary folder keeps the user's own settings and any running
  // LibreOffice out of the conversion. The final -1 exports each sheet to a separate CSV file with
  // the sheet name after "book-", which the loop below relies on.
  const std::string command = "cd " + dir.string() + " && soffice -env:UserInstallation=file://" + dir.string() +
                              "/profile --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
                              "true,true,false,false,-1' book.xlsx >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string sheet_csv;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The statement sheet is found by ruling out the two fixed sheets, so the test does not depend
    // on how its title is built.
    if (name.starts_with("book-") && name.ends_with(".csv") && name != "book-Summary.csv" &&
        name != "book-Certificate.csv") {
      std::ifstream in(entry.path());
      std::stringstream buffer;
      buffer << in.rdbuf();
      sheet_csv = buffer.str();
    }
  }
  // Cleaned up before the checks, because a failing ASSERT leaves the test at once.
  fs::remove_all(dir);
  ASSERT_FALSE(sheet_csv.empty());
  // Balance equals the printed balance on each row; the difference is zero.
  EXPECT_TRUE(has(sheet_csv, "\"1,150.00\",\"1,150.00\",1")) << sheet_csv;
  EXPECT_TRUE(has(sheet_csv, "\"1,100.00\",\"1,100.00\",1")) << sheet_csv;
  // The label is in column C and the five commas lead to column H, where the recalculated
  // difference must be zero.
  EXPECT_TRUE(has(sheet_csv, "Difference (running balance - printed closing),,,,,0.00")) << sheet_csv;
}

}  // namespace
}  // namespace cw
