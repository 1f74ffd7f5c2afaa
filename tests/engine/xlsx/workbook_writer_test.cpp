/*
 * Builds workbooks in memory, saves them to a string of zip bytes and reads single parts back to
 * check the XML inside. part_of does the unpacking with a zip library, and an XML parser then
 * gives access to cells, styles and names, so checks don't depend on how the writer lays out its
 * tags. Cells point to styles by index: the tests expect 1 for money, 2 for dates, 3 for bold text
 * and no attribute at all for the default.
 */
#include "engine/xlsx/workbook_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <pugixml.hpp>

namespace cw::xlsx {
namespace {

// One part of a zip held in memory.
std::string part_of(const std::string& archive, const std::string& name) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves ownership of the buffer with the caller: the library reads straight from the
  // archive string, which has to stay alive until zip_close.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (zip == nullptr) {
    // A successful open takes the source over and zip_close releases it. After a failed open it
    // still belongs to this function and has to be freed here.
    zip_source_free(source);
    return {};
  }
  std::string content;
  zip_stat_t stat;
  // A part that isn't in the archive gives an empty string. The XML parser refuses that, so a
  // missing part shows up as a failed load in the test.
  if (zip_stat(zip, name.c_str(), 0, &stat) == 0) {
    zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
    content.resize(stat.size);
    zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
  }
  zip_close(zip);
  return content;
}

TEST(WorkbookWriterTest, CellsKeepExactTextAndFormulasHaveNoValue) {
  Workbook book;
  Worksheet& sheet = book.add_sheet("Summary");
  // Arguments are row, then column, both counted from 1. The text looks like a formula on purpose:
  // it has to come back as an inline string with no formula element.
  sheet.set_text(1, 1, "=SUM(A1)");
  sheet.set_money(2, 6, Decimal::from_text("1234.50"));
  sheet.set_date(2, 1, *make_date(2024, 3, 1));
  sheet.set_formula(3, 8, "H2+G3-F3", NumberFormat::kMoney);
  sheet.set_integer(2, 10, 3);
  sheet.set_column_width(3, 61.29);
  sheet.set_auto_filter(1, 1, 3, 30);
  // The last character is a control character that XML 1.0 cannot hold, so it has to be written as
  // the escape _x0001_. The ampersand and angle brackets need ordinary XML escaping, which the
  // parser undoes before the comparison.
  book.add_sheet("Certificate").set_text(1, 1, "a & b <c>\x01");
  const std::string bytes = book.save();

  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_string(part_of(bytes, "xl/worksheets/sheet1.xml").c_str()));
  const auto data = xml.child("worksheet").child("sheetData");
  const auto text = data.find_child_by_attribute("row", "r", "1").find_child_by_attribute("c", "r", "A1");
  EXPECT_STREQ(text.attribute("t").value(), "inlineStr");
  EXPECT_STREQ(text.child("is").child("t").text().get(), "=SUM(A1)");
  EXPECT_FALSE(text.child("f"));
  const auto row2 = data.find_child_by_attribute("row", "r", "2");
  const auto money = row2.find_child_by_attribute("c", "r", "F2");
  // Compared as text, so the trailing zero of 1234.50 has to survive; a trip through a double
  // could lose it.
  EXPECT_STREQ(money.child("v").text().get(), "1234.50");
  EXPECT_STREQ(money.attribute("s").value(), "1");
  // 1 March 2024 is day 45352 of the 1900 date system.
  EXPECT_STREQ(row2.find_child_by_attribute("c", "r", "A2").child("v").text().get(), "45352");
  EXPECT_STREQ(row2.find_child_by_attribute("c", "r", "A2").attribute("s").value(), "2");
  EXPECT_FALSE(row2.find_child_by_attribute("c", "r", "J2").attribute("s"));
  const auto formula = data.find_child_by_attribute("row", "r", "3").find_child_by_attribute("c", "r", "H3");
  EXPECT_STREQ(formula.child("f").text().get(), "H2+G3-F3");
  // With no stored value, the program that opens the workbook has to calculate the cell itself, so
  // no stale result can be shown.
  EXPECT_FALSE(formula.child("v"));
  // Column 30 is AD, since 30 = 26 + 4. The same range must also appear as a defined name, with
  // the sheet name quoted and absolute references.
  EXPECT_STREQ(xml.child("worksheet").child("autoFilter").attribute("ref").value(), "A1:AD3");
  EXPECT_STREQ(xml.child("worksheet").child("cols").child("col").attribute("width").value(), "61.29");

  pugi::xml_document second;
  ASSERT_TRUE(second.load_string(part_of(bytes, "xl/worksheets/sheet2.xml").c_str()));
  EXPECT_STREQ(second.select_node("//t").node().text().get(), "a & b <c>_x0001_");

  pugi::xml_document workbook;
  ASSERT_TRUE(workbook.load_string(part_of(bytes, "xl/workbook.xml").c_str()));
  const auto sheets = workbook.child("workbook").child("sheets");
  EXPECT_STREQ(sheets.first_child().attribute("name").value(), "Summary");
  EXPECT_STREQ(sheets.last_child().attribute("name").value(), "Certificate");
  EXPECT_STREQ(workbook.select_node("//definedName").node().text().get(), "'Summary'!$A$1:$AD$3");

  pugi::xml_document styles;
  ASSERT_TRUE(styles.load_string(part_of(bytes, "xl/styles.xml").c_str()));
  EXPECT_STREQ(styles.select_node("//numFmt").node().attribute("formatCode").value(), "DD/MM/YYYY");
}

TEST(WorkbookWriterTest, Helpers) {
  struct Case {
    int column;
    const char* name;
  };
  // Letters count in 26s without a zero: 52 is 1 * 26 + 26 and so AZ, and 53 starts the next group
  // as BA.
  constexpr Case cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {30, "AD"}, {52, "AZ"}, {53, "BA"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(column_name(c.column), c.name);
  }
  // By the calendar this is day 60 from 1 January 1900. The 1900 date system also counts a 29
  // February 1900 that never existed, so dates from March on are one higher.
  EXPECT_EQ(serial_of(*make_date(1900, 3, 1)), 61);
  // Text that already looks like an escape gets its first underscore escaped; otherwise a reader
  // would turn it into the letter A.
  EXPECT_EQ(xml_text("_x0041_"), "_x005F_x0041_");
}

TEST(WorkbookWriterTest, BoldFontOnlyInWorkbooksThatUseIt) {
  Workbook plain;
  plain.add_sheet("S").set_text(1, 1, "Status");
  pugi::xml_document plain_styles;
  ASSERT_TRUE(plain_styles.load_string(part_of(plain.save(), "xl/styles.xml").c_str()));
  EXPECT_STREQ(plain_styles.child("styleSheet").child("fonts").attribute("count").value(), "1");
  EXPECT_FALSE(plain_styles.select_node("//b"));

  Workbook bold;
  Worksheet& sheet = bold.add_sheet("S");
  sheet.set_bold_text(1, 1, "Status");
  sheet.set_text(2, 1, "PASS");
  const std::string bytes = bold.save();
  pugi::xml_document styles;
  ASSERT_TRUE(styles.load_string(part_of(bytes, "xl/styles.xml").c_str()));
  const auto xfs = styles.child("styleSheet").child("cellXfs");
  // Follows the chain a reader follows: the cell's style 3 is the fourth xf, its fontId 1 is the
  // second font, and that font carries the bold mark.
  const auto bold_xf = std::next(xfs.children("xf").begin(), 3);
  EXPECT_STREQ(bold_xf->attribute("fontId").value(), "1");
  EXPECT_TRUE(std::next(styles.child("styleSheet").child("fonts").children("font").begin(), 1)->child("b"));
  pugi::xml_document sheet_xml;
  ASSERT_TRUE(sheet_xml.load_string(part_of(bytes, "xl/worksheets/sheet1.xml").c_str()));
  EXPECT_STREQ(sheet_xml.select_node("//c[@r='A1']").node().attribute("s").value(), "3");
  EXPECT_FALSE(sheet_xml.select_node("//c[@r='A2']").node().attribute("s"));
}

TEST(WorkbookWriterTest, SameWorkbookSameBytes) {
  auto build = [] {
    Workbook book;
    book.add_sheet("S").set_money(1, 1, Decimal::from_text("1.00"));
    return book.save();
  };
  // Whole archives are compared, so zip details such as entry order and headers have to be
  // repeatable too, not just the XML.
  EXPECT_EQ(build(), build());
}

}  // namespace
}  // namespace cw::xlsx
