/*
 * Loads small workbooks built in memory and compares the words that come out, or the message of
 * the refusal. Ordinary and malformed sheets go from a WorkbookSpec through load_workbook, while
 * the bomb cases take workbook_parts, replace the first sheet's part and zip the result
 * themselves. Each worksheet becomes a page measured in rows and columns, and word ids count both
 * from zero. The refusals tell apart a workbook that cannot be opened, a worksheet that cannot be
 * read and a table that is too large.
 */
#include "engine/readers/internal/xlsx.h"

#include <gtest/gtest.h>


#include "engine/readers/tables.h"
#include "tests/engine/readers/workbook_builder.h"
#include "tests/engine/readers/zip_builder.h"

namespace cw {
namespace {

using testing::ZipPart;

using testing::kMainNs;
using testing::kRelType;
using testing::SheetSpec;
using testing::workbook_parts;
using testing::WorkbookSpec;

// The document id given here, "document_4", is the start of the word ids that tests below expect.
WordDocument load_workbook(const WorkbookSpec& spec, const TableLimits& limits = {}) {
  return load_table_bytes(testing::zip_bytes(workbook_parts(spec)), "export.xlsx", "document_4", limits);
}

// An inline string holds its text in the cell itself, so a test needs no shared string table. The
// text is not escaped.
std::string inline_cell(std::string_view reference, std::string_view text) {
  return "<c r=\"" + std::string(reference) + "\" t=\"inlineStr\"><is><t>" + std::string(text) + "</t></is></c>";
}

std::vector<std::string> texts(const PageWords& page) {
  std::vector<std::string> out;
  for (const Word& word : page.words) out.push_back(word.text);
  return out;
}

// Gives the message of a TableError, or "loaded" when nothing was thrown, so a refusal that fails
// to happen shows up as a plain difference of strings. Other exception types are not caught and
// fail the test.
template <typename Load>
std::string refusal(Load load) {
  try {
    load();
  } catch (const TableError& error) {
    return error.what();
  }
  return "loaded";
}

// Styles: 0 General, 1 built-in date (14), 2 a custom date-time, 3 a time of day,
// 4 a number format with a colour and a quoted word, 5 an elapsed time.
constexpr std::string_view kStyles =
    R"(<numFmts count="4"><numFmt numFmtId="164" formatCode="yyyy-mm-dd hh:mm"/>)"
    R"(<numFmt numFmtId="165" formatCode="h:mm:ss"/><numFmt numFmtId="166" formatCode="[Red]&quot;Due&quot; 0.00"/>)"
    R"(<numFmt numFmtId="167" formatCode="[h]:mm"/></numFmts>)"
    R"(<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/>)"
    R"(<xf numFmtId="166"/><xf numFmtId="167"/></cellXfs>)";

// Each row covers one group: strings, numbers, then booleans, errors and formulas, then dates. The
// quoted and bracketed letters in H2's format must not make it a date, and the phonetic text in
// the second shared string must not join "Gross Amount".
TEST(XlsxTest, CellsReadAsTheirStoredValues) {
  const WorkbookSpec spec{
      .sheets = {{.name = "Activity",
                  .rows = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                          R"(<c r="C1" t="inlineStr"><is><t> Inline </t></is></c></row>)"
                          R"(<row r="2"><c r="A2"><v>1234.5</v></c><c r="B2"><v>100.0</v></c><c r="C2"><v>100</v></c>)"
                          R"(<c r="D2"><v>1E-05</v></c><c r="E2"><v>1.5E-7</v></c><c r="F2"><v>1E+16</v></c>)"
                          R"(<c r="G2"><v>-007</v></c><c r="H2" s="4"><v>12.5</v></c></row>)"
                          R"(<row r="3"><c r="A3" t="b"><v>1</v></c><c r="B3" t="b"><v>0</v></c>)"
                          R"(<c r="C3" t="e"><v>#DIV/0!</v></c><c r="D3"><f>A2*2</f><v>2469</v></c>)"
                          R"(<c r="E3" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="F3"><f>A2*3</f></c></row>)"
                          R"(<row r="4"><c r="A4" s="1"><v>45382</v></c><c r="B4" s="2"><v>45382.586805555556</v></c>)"
                          R"(<c r="C4" s="3"><v>0.5</v></c><c r="D4" t="d"><v>2024-03-31T00:00:00</v></c>)"
                          R"(<c r="E4" s="5"><v>1.5</v></c></row>)"}},
      .shared_strings = {"<t>Date</t>", R"(<r><t>Gross</t></r><r><t xml:space="preserve"> </t></r><r><t>Amount</t></r><rPh><t>x</t></rPh>)"},
      .styles = std::string(kStyles)};
  const WordDocument document = load_workbook(spec);
  ASSERT_EQ(document.pages.size(), 1u);
  // "100.0" and "100" stay apart, as stored. F3 has a formula but no stored value, so no word
  // stands between "ab" and the dates. In B4 the fraction 0.586805555556 of 1440 minutes is 845,
  // or 14:05. E4 is an elapsed time and stays the number 1.5.
  EXPECT_EQ(texts(document.pages[0]),
            (std::vector<std::string>{"Date", "Gross Amount", "Inline",                       //
                                      "1234.5", "100.0", "100", "0.00001", "1.5E-7", "1E+16", "-7", "12.5",  //
                                      "True", "False", "#DIV/0!", "2469", "ab",                  //
                                      "2024-03-31", "2024-03-31T14:05:00", "12:00:00", "2024-03-31", "1.5"}));
  EXPECT_EQ(document.acquisition, "table");
  // Four rows high and eight columns wide, because the second row reaches column H.
  EXPECT_EQ(document.pages[0].height, 4.0);
  EXPECT_EQ(document.pages[0].width, 8.0);
}

// The 1904 system starts 1462 days later than the 1900 one, so 43920 + 1462 = 45382, the serial
// that gives the same day in the test above.
TEST(XlsxTest, The1904DateSystemCountsFromItsOwnEpoch) {
  const WorkbookSpec spec{.sheets = {{.name = "S", .rows = R"(<row r="1"><c r="A1" s="1"><v>43920</v></c></row>)"}},
                          .styles = std::string(kStyles),
                          .date1904 = true};
  EXPECT_EQ(texts(load_workbook(spec).pages[0]), (std::vector<std::string>{"2024-03-31"}));
}

// The chart sheet uses up no page number: the hidden sheet is third in the workbook but becomes
// page 2, with "s2" in its word ids.
TEST(XlsxTest, WorksheetsInOrderHiddenIncludedChartSheetsSkipped) {
  const WorkbookSpec spec{.sheets = {{.name = "First", .rows = "<row r=\"1\">" + inline_cell("A1", "one") + "</row>"},
                                     {.name = "Chart", .rows = "", .chart = true},
                                     {.name = "Hidden", .rows = "<row r=\"11\">" + inline_cell("D11", "two") + "</row>",
                                      .hidden = true}}};
  const WordDocument document = load_workbook(spec);
  ASSERT_EQ(document.pages.size(), 2u);
  const Word& cell = document.pages[1].words.at(0);
  EXPECT_EQ(document.pages[1].number, 2);
  // D11 is row 10 and column 3 counted from zero.
  EXPECT_EQ(cell.word_id, "document_4.s2.r10.c3");
  EXPECT_EQ(cell.page, 2);
  EXPECT_EQ(cell.x0, 3.0);
  EXPECT_EQ(cell.x1, 4.0);
  // Rows run downwards from zero into negative numbers, so row 11 lies between -11 and -10 and y0
  // stays below y1. The page height of 11 includes the ten empty rows above.
  EXPECT_EQ(cell.y0, -11.0);
  EXPECT_EQ(cell.y1, -10.0);
  EXPECT_EQ(document.pages[1].height, 11.0);
  EXPECT_EQ(document.pages[1].width, 4.0);
}

// Without references a cell's place follows from counting. The empty cell yields no word but still
// takes column 1, so "b" lands in c2, and the next row starts again at column 0.
TEST(XlsxTest, CellsWithoutReferencesFollowOnePerColumn) {
  const WorkbookSpec spec{.sheets = {{.name = "S",
                                      .rows = R"(<row><c t="inlineStr"><is><t>a</t></is></c><c/><c t="inlineStr"><is><t>b</t></is></c></row>)"
                                              R"(<row><c t="inlineStr"><is><t>c</t></is></c></row>)"}}};
  // Taken as a copy, because the document it comes from is a temporary that ends with this
  // statement.
  const PageWords page = load_workbook(spec).pages[0];
  ASSERT_EQ(page.words.size(), 3u);
  EXPECT_EQ(page.words[1].word_id, "document_4.s1.r0.c2");
  EXPECT_EQ(page.words[2].word_id, "document_4.s1.r1.c0");
}

// Three depths of damage give the same message: bytes that are no archive, an archive without a
// workbook part, and a workbook part whose XML breaks off.
TEST(XlsxTest, UnopenableWorkbooksAreRefused) {
  const std::vector<std::string> broken = {
      "not a zip at all",
      testing::zip_bytes({{.name = "hello.txt", .content = "no workbook part"}}),
      testing::zip_bytes({{.name = "xl/workbook.xml", .content = "<workbook"}}),
  };
  for (const std::string& bytes : broken) {
    EXPECT_EQ(refusal([&] { (void)load_table_bytes(bytes, "export.xlsx", "document_1"); }),
              "the workbook could not be opened");
  }
}

// Here the workbook opens and only the sheet is wrong, hence the other message. The rows fail on a
// shared string index with no table behind it, a number that is not one, and a reference with its
// digit before its letter.
TEST(XlsxTest, UnreadableWorksheetIsRefused) {
  const std::vector<std::string> rows = {
      R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)",  // no such shared string
      R"(<row r="1"><c r="A1"><v>twelve</v></c></row>)",
      R"(<row r="1"><c r="1A"><v>1</v></c></row>)",
  };
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    EXPECT_EQ(refusal([&] { (void)load_workbook({.sheets = {{.name = "S", .rows = row}}}); }),
              "a worksheet of the workbook could not be read");
  }
}

// Two cells are enough to span 1048576 rows by 16384 columns, over 17 billion places. The size has
// to be judged from the positions, not from the number of cells present.
TEST(XlsxTest, SparseSheetIsRefusedWithoutInflatingIt) {
  const WorkbookSpec spec{
      .sheets = {{.name = "S", .rows = "<row r=\"1\">" + inline_cell("A1", "a") + "</row><row r=\"1048576\">" +
                                       inline_cell("XFD1048576", "z") + "</row>"}}};
  EXPECT_EQ(refusal([&] { (void)load_workbook(spec); }), "the table is larger than the loader accepts");
  // A row beyond the largest sheet a workbook can have.
  const WorkbookSpec beyond{.sheets = {{.name = "S", .rows = "<row r=\"99999999999\">" + inline_cell("A99999999999", "a") + "</row>"}}};
  // The row number does not fit in 32 bits. It must count as too large, not wrap round to a small
  // row or pass for an unreadable reference.
  EXPECT_EQ(refusal([&] { (void)load_workbook(beyond); }), "the table is larger than the loader accepts");
}

TEST(XlsxTest, ZipBombIsRefusedBeforeItInflates) {
  // One gigabyte of zeros in a few megabytes, declared honestly.
  std::vector<ZipPart> parts = workbook_parts({.sheets = {{.name = "S", .rows = ""}}});
  // Replaces the whole part under the same name, so the workbook's relationship still leads to it.
  for (ZipPart& part : parts) {
    if (part.name == "xl/worksheets/sheet1.xml") part = testing::zero_bomb(part.name, 1024);
  }
  const std::string bytes = testing::zip_bytes(parts);
  EXPECT_EQ(refusal([&] { (void)load_table_bytes(bytes, "export.xlsx", "document_1"); }),
            "the table is larger than the loader accepts");
}

// The header declares 1000 bytes for data that inflates to 64 MiB, so a check of the declared size
// alone would let it through.
TEST(XlsxTest, BombWithALyingHeaderStopsAtTheCap) {
  std::vector<ZipPart> parts = workbook_parts({.sheets = {{.name = "S", .rows = ""}}});
  for (ZipPart& part : parts) {
    if (part.name != "xl/worksheets/sheet1.xml") continue;
    part = testing::zero_bomb(part.name, 64);
    // Set after the assignment above, which overwrites every field of the part.
    part.declared_size = 1000;
  }
  const std::string bytes = testing::zip_bytes(parts);
  // The declared size passes; inflating stops at the cap.
  EXPECT_EQ(refusal([&] { (void)load_table_bytes(bytes, "export.xlsx", "document_1", {.max_part_bytes = 4 << 20}); }),
            "the table is larger than the loader accepts");
}

// Shows that the repeated blocks form a valid stream, so the refusals above come from size and not
// from broken data. The 2 MiB pass the default limits and fail only as XML.
TEST(XlsxTest, BombWithinTheCapsInflatesToItsZeros) {
  // The same construction, small enough to allow: it inflates, and zeros are no XML.
  std::vector<ZipPart> parts = workbook_parts({.sheets = {{.name = "S", .rows = ""}}});
  for (ZipPart& part : parts) {
    if (part.name == "xl/worksheets/sheet1.xml") part = testing::zero_bomb(part.name, 2);
  }
  EXPECT_EQ(refusal([&] { (void)load_table_bytes(testing::zip_bytes(parts), "export.xlsx", "document_1"); }),
            "a worksheet of the workbook could not be read");
  // The same archive under a cap of 1 MiB, half its size, is refused for its size instead.
  EXPECT_EQ(refusal([&] {
              (void)load_table_bytes(testing::zip_bytes(parts), "export.xlsx", "document_1",
                                     {.max_part_bytes = 1 << 20});
            }),
            "the table is larger than the loader accepts");
}

}  // namespace
}  // namespace cw
