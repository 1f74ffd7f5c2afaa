/*
 * Builds small zip, Word and Excel files in memory and checks the text lines that the office
 * readers make of them. Most tests run a table of cases, with SCOPED_TRACE naming the failing one.
 * Lines are flattened by texts_of into "page:index text" strings, so one vector comparison covers
 * page, order, numbering and text together. The two CellTextTest tests pin the cell formatting on
 * its own, while the workbook test sees the same formatting through whole rows.
 */
#include "engine/documents/reading/office.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/readers/tables.h"
#include "tests/engine/documents/reading/office_fixtures.h"

namespace cw::documents {
namespace {

using namespace testing;

// Besides flattening, this expects each line to carry no words: office files give text without
// word boxes. The result "3:0 Total" means page 3, first line of that page.
std::vector<std::string> texts_of(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const Line& line : lines) {
    EXPECT_TRUE(line.words.empty());
    out.push_back(std::to_string(line.page) + ":" + std::to_string(line.index) + " " + line.text);
  }
  return out;
}

TEST(UnzippedGuardTest, DecidesOnDeclaredSizes) {
  struct Case {
    const char* why;
    std::vector<std::pair<std::string, std::uint32_t>> members;
    bool refused;
  };
  // The limit applies to the sum and is inclusive: 52,428,800 twice is 104,857,600 and is
  // accepted, and one byte more is refused. The duplicate case would pass if members were keyed by
  // name, since 60,000,000 alone is under the limit; counted per entry it is 120,000,000.
  const std::vector<Case> cases = {
      {"exactly the limit", {{"a.xml", 52'428'800}, {"b.xml", 52'428'800}}, false},
      {"one byte more", {{"a.xml", 52'428'800}, {"b.xml", 52'428'801}}, true},
      {"an entry listed twice counts twice", {{"a.xml", 60'000'000}, {"a.xml", 60'000'000}}, true},
      {"many members under the limit", {{"a.xml", 1}, {"b.xml", 2}, {"c/", 0}}, false},
      {"sizes past 32 bits in sum", {{"a", 4'000'000'000}, {"b", 4'000'000'000}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string bytes = zip_declaring(c.members);
    if (c.refused) {
      EXPECT_THROW(check_unzipped(bytes), OfficeFileTooLarge);
    } else {
      EXPECT_NO_THROW(check_unzipped(bytes));
    }
  }
  // Bytes that are no archive raise a different error from an oversized one, so callers can tell
  // the two apart.
  EXPECT_THROW(check_unzipped("not a zip at all"), TableError);
}

TEST(DocxLinesTest, ParagraphsThenTableRows) {
  struct Case {
    const char* why;
    std::string body;
    std::vector<std::string> lines;
  };
  // Cells of a row join with two spaces. An empty middle cell therefore leaves four, as in "Date
  // Amount", and an empty first cell leaves two leading spaces before "5.00". A row whose cells
  // are all blank gives no line and takes no index. Table rows are numbered after all body
  // paragraphs, wherever the table stands.
  const std::vector<Case> cases = {
      {"a blank paragraph takes no index",
       paragraph("Invoice 17") + paragraph("  \u00a0 ") + paragraph(" Total 12.50 "),
       {"1:0 Invoice 17", "1:1 Total 12.50"}},
      {"a table before the only paragraph comes after it",
       "<w:tbl>" + row({"Qty", "Amount"}) + "</w:tbl>" + paragraph("Acme Supply"),
       {"1:0 Acme Supply", "1:1 Qty  Amount"}},
      {"an empty cell keeps its place",
       "<w:tbl>" + row({"Date", "", "Amount"}) + row({"", " ", ""}) + row({"", "5.00"}) + "</w:tbl>",
       {"1:0 Date    Amount", "1:1   5.00"}},
      {"tabs and breaks",
       "<w:p><w:r><w:t>GST</w:t><w:tab/><w:t>5.00</w:t><w:br/><w:t>PST</w:t></w:r></w:p>",
       {"1:0 GST\t5.00\nPST"}},
      {"a cell's paragraphs join by a line feed; a nested table is not read",
       "<w:tbl><w:tr><w:tc>" + paragraph("Suite 4") + paragraph("Main St") + "<w:tbl>" + row({"inner"}) +
           "</w:tbl></w:tc><w:tc>" + paragraph("9.99") + "</w:tc></w:tr></w:tbl>",
       {"1:0 Suite 4\nMain St  9.99"}},
      {"runs inside a hyperlink are text; deleted text is not",
       "<w:p><w:hyperlink><w:r><w:t>Pay</w:t></w:r></w:hyperlink><w:del><w:r><w:delText>X</w:delText></w:r></w:del>"
       "<w:r><w:t xml:space=\"preserve\"> now</w:t></w:r></w:p>",
       {"1:0 Pay now"}},
      {"no text at all", paragraph(" "), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<Line> lines = docx_lines(docx_of(c.body));
    EXPECT_EQ(texts_of(lines), c.lines);
    for (const Line& line : lines) EXPECT_EQ(line.source, DocSource::kDocx);
  }
}

TEST(DocxLinesTest, NotADocument) {
  // Input that cannot be opened as a zip is a TableError; a readable zip without the Word document
  // part is an InvalidValue.
  EXPECT_THROW(docx_lines("PK but not really"), TableError);
  EXPECT_THROW(docx_lines(zip_archive({{"other.xml", "<a/>"}}, kStamp)), InvalidValue);
}

std::string num(const std::string& ref, const std::string& value) {
  return "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
}
// The text sits in the cell itself, so no shared string table is needed. xml:space keeps the
// blanks, which lets the tests show that the reader strips them.
std::string str(const std::string& ref, const std::string& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text + "</t></is></c>";
}

TEST(XlsxLinesTest, NonEmptyRowsPerSheet) {
  // Row 1 has no B cell, and the gap is not kept: "Invoice  575.40". In row 4 the blank A4 is
  // dropped and B4 is stripped. Row 5 takes the stored 4.5 of its first formula, while B5 has no
  // stored value and adds nothing. In row 6 style 2 turns serial 45366 into a date.
  const std::string first = "<row r=\"1\">" + str("A1", "Invoice") + num("C1", "575.4") + "</row>" + "<row r=\"3\">" +
                            num("A3", "575") + num("B3", "12.345") + "<c r=\"C3\" t=\"b\"><v>1</v></c></row>" +
                            "<row r=\"4\">" + str("A4", "   ") + str("B4", " Rent ") + "</row>" +
                            "<row r=\"5\"><c r=\"A5\"><f>B5*2</f><v>4.5</v></c><c r=\"B5\"><f>ZZ9</f></c></row>" +
                            "<row r=\"6\"><c r=\"A6\" s=\"2\"><v>45366</v></c></row>";
  const std::string third = "<row r=\"2\">" + str("B2", "Total") + num("D2", "1e-05") + "</row>";
  const WorkbookLines read = xlsx_lines(xlsx_of({first, "", third}));
  EXPECT_EQ(read.sheet_count, 3);
  // The page is the sheet's position, so the empty second sheet leaves a gap between pages 1 and
  // 3, and the index restarts at 0 on each sheet. The integer 575 stays "575", whereas 575.4 is
  // padded to "575.40".
  EXPECT_EQ(texts_of(read.lines),
            (std::vector<std::string>{"1:0 Invoice  575.40", "1:1 575  12.345  True", "1:2 Rent", "1:3 4.50",
                                      "1:4 2024-03-15 00:00:00", "3:0 Total  0.00001"}));
  for (const Line& line : read.lines) EXPECT_EQ(line.source, DocSource::kXlsx);
}

TEST(XlsxLinesTest, EmptyWorkbookAndNoWorkbook) {
  const WorkbookLines read = xlsx_lines(xlsx_of({"", ""}));
  EXPECT_TRUE(read.lines.empty());
  EXPECT_EQ(read.sheet_count, 2);
  EXPECT_THROW(xlsx_lines("not a workbook"), TableError);
}

TEST(CellTextTest, NumbersAsPrintedMoneyOrAllTheirDigits) {
  struct Case {
    double value;
    const char* text;
  };
  // Up to two decimals are padded to two; longer fractions keep their digits, so 2.675 is not
  // rounded. Small values stay in plain notation down to 0.000001 and switch to an exponent below
  // it. Among the large ones 1e16 takes an exponent, but 1.2345678901234568e16 has digits for all
  // 17 places and is written out.
  const std::vector<Case> cases = {
      {575.4, "575.40"},
      {575.0, "575.00"},
      {0.0, "0.00"},
      {0.1, "0.10"},
      {-3.5, "-3.50"},
      {12.34, "12.34"},
      {12.345, "12.345"},
      {0.125, "0.125"},
      {2.675, "2.675"},
      {1e-05, "0.00001"},
      {1.5e-05, "0.000015"},
      {1e-06, "0.000001"},
      {1e16, "1E+16"},
      {1.5e16, "1.5E+16"},
      {9.9e-07, "9.9E-7"},
      {1e-07, "1E-7"},
      {1.2345678901234568e16, "12345678901234568.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cell_text(internal::XlsxValue(c.value)), c.text);
  }
}

TEST(CellTextTest, OtherValues) {
  using namespace internal;
  const Date day = *make_date(2024, 3, 31);
  EXPECT_EQ(cell_text(XlsxValue(true)), "True");
  EXPECT_EQ(cell_text(XlsxValue(false)), "False");
  EXPECT_EQ(cell_text(XlsxValue(WholeNumber{"-12"})), "-12");
  EXPECT_EQ(cell_text(XlsxValue(day)), "2024-03-31 00:00:00");
  EXPECT_EQ(cell_text(XlsxValue(DateTime{day, TimeOfDay{9, 5, 7, 0}})), "2024-03-31 09:05:07");
  // The last field counts microseconds, so 250 prints as .000250; a zero there prints no fraction
  // at all.
  EXPECT_EQ(cell_text(XlsxValue(DateTime{day, TimeOfDay{23, 59, 58, 250}})), "2024-03-31 23:59:58.000250");
  EXPECT_EQ(cell_text(XlsxValue(TimeOfDay{7, 30, 0, 0})), "07:30:00");
  EXPECT_EQ(cell_text(XlsxValue(std::string("\u00a0Rent\t"))), "Rent");
}

}  // namespace
}  // namespace cw::documents
