/*
 * Builds an .xlsx workbook in memory and returns its bytes. Setters on a Worksheet store cells by
 * row and column, both counted from 1; nothing is rendered until Workbook::save asks each sheet
 * for its XML, adds the parts that tie the sheets together and zips the lot. Text is written
 * inside the sheets, so there is no shared-strings part. Style numbers, relationship ids and part
 * names must agree between the parts, and save derives them all from sheet position and the
 * presence of bold cells.
 */
#include "engine/xlsx/workbook_writer.h"

#include <chrono>
#include <cstdio>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/xlsx/zip_archive.h"

namespace cw::xlsx {
namespace {

// Style indexes of styles.xml's cellXfs, by number format; bold text is the fourth.
int style_of(const Cell& cell) {
  // Bold is tested before the number format, so a bold cell takes the text style whatever its
  // format. Index 3 exists only in the style sheet with the bold font, which is why save looks for
  // bold cells before choosing one.
  if (cell.bold) return 3;
  switch (cell.format) {
    case NumberFormat::kGeneral:
      return 0;
    case NumberFormat::kMoney:
      return 1;
    case NumberFormat::kDate:
      return 2;
  }
  return 0;
}

// For text placed between double quotes: xml_text leaves a quote as it is, and one in a sheet
// title would end the attribute early.
std::string attribute(std::string_view text) {
  std::string out = xml_text(text);
  std::string escaped;
  for (char c : out) escaped += c == '"' ? std::string("&quot;") : std::string(1, c);
  return escaped;
}

// Keeps six significant digits and drops trailing zeros: 18.0 gives "18" and 12.3456789 gives
// "12.3457". Enough for column widths, its one use here; money never passes through it.
std::string number_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%g", value);
  return buffer;
}

// Left open on purpose: save appends one entry for each sheet and then the closing tag.
constexpr std::string_view kContentTypesHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";

// The entry point of the package, naming the workbook part. It does not depend on the sheets, so
// it is written as it stands.
constexpr std::string_view kRootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// Money is built-in format 4 ("#,##0.00"); the date format is our own custom one.
constexpr std::string_view kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"DD/MM/YYYY\"/></numFmts>"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// The same with a bold font and its text style, for workbooks that have bold cells;
// the others keep the bytes above.
constexpr std::string_view kStylesWithBold =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"DD/MM/YYYY\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

}  // namespace

// Letters count from 1 with no zero digit, hence the step down by one before each division. For
// 28, 27 % 26 gives B and 27 / 26 leaves 1, which gives A in front: "AB". 26 gives "Z" and ends
// there. Zero or less gives an empty name.
std::string column_name(int column) {
  std::string name;
  while (column > 0) {
    const int rest = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + rest));
    column = (column - 1) / 26;
  }
  return name;
}

std::string cell_ref(int row, int column) { return column_name(column) + std::to_string(row); }

// Day number as spreadsheets store dates. Their calendar counts a 29 February 1900 that never was,
// and starting from 30 December 1899 makes up for it from 1 March 1900 on, which is 61. As an
// example, 1 January 1980 is 29221.
std::int64_t serial_of(const Date& date) {
  static const std::chrono::sys_days epoch{std::chrono::year{1899} / 12 / 30};
  return (std::chrono::sys_days{date} - epoch).count();
}

std::string xml_text(std::string_view text) {
  // A literal "_xHHHH_" in the text would be read back as an escape: escape its underscore.
  static const Regex escape_like(R"(_(?=x[0-9A-Fa-f]{4}_))");
  // The escaping of look-alikes comes before the loop: done afterwards, it would also hit the
  // escapes that the loop writes for control characters. Text "_x0041_" becomes "_x005F_x0041_",
  // which reads back as the original seven characters.
  std::string out;
  std::string_view source = text;
  // Declared outside the branch because source is only a view and goes on pointing into it during
  // the loop.
  std::string protected_text;
  if (escape_like.search(source)) {
    protected_text = escape_like.replace(source, "_x005F_");
    source = protected_text;
  }
  for (std::size_t pos = 0; pos < source.size();) {
    const auto [c, length] = decode_utf8(source, pos);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) {
      char buffer[16];
      std::snprintf(buffer, sizeof(buffer), "_x%04X_", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += encode_utf8(c);
    }
    // Advances by the byte length of the decoded character, so a multi-byte one is handled once
    // and whole.
    pos += length;
  }
  return out;
}

// Assigning replaces the whole cell, so plain text set over a bold cell also removes the bold, and
// setting a position twice keeps the last value.
void Worksheet::set_text(int row, int column, std::string_view text) {
  cells_[{row, column}] = Cell{.kind = Cell::Kind::kText, .value = std::string(text)};
}

void Worksheet::set_bold_text(int row, int column, std::string_view text) {
  cells_[{row, column}] = Cell{.kind = Cell::Kind::kText, .value = std::string(text), .bold = true};
}

// Reads the cells as they are now and not a stored flag, so a bold cell since overwritten no
// longer counts.
bool Worksheet::has_bold() const {
  for (const auto& [position, cell] : cells_) {
    if (cell.bold) return true;
  }
  return false;
}

// The digits go into the sheet XML without escaping, unlike text and formulas, so they must
// already be a plain number.
void Worksheet::set_number(int row, int column, std::string digits, NumberFormat format) {
  cells_[{row, column}] = Cell{.kind = Cell::Kind::kNumber, .value = std::move(digits), .format = format};
}

// The decimal's own text is stored, with no step through a double that could alter its last
// digits.
void Worksheet::set_money(int row, int column, const Decimal& value) {
  set_number(row, column, value.plain(), NumberFormat::kMoney);
}

void Worksheet::set_integer(int row, int column, std::int64_t value) {
  set_number(row, column, std::to_string(value), NumberFormat::kGeneral);
}

// A date is an ordinary number to a spreadsheet; only the date style makes it show as a day.
void Worksheet::set_date(int row, int column, const Date& date) {
  set_number(row, column, std::to_string(serial_of(date)), NumberFormat::kDate);
}

// The formula is escaped in xml(), so it is passed here unescaped, and without a leading equals
// sign, which the file format leaves out.
void Worksheet::set_formula(int row, int column, std::string formula, NumberFormat format) {
  cells_[{row, column}] = Cell{.kind = Cell::Kind::kFormula, .value = std::move(formula), .format = format};
}

void Worksheet::set_column_width(int column, double width) { widths_[column] = width; }

// Both corners belong to the range. A sheet holds a single filter, so a second call replaces the
// first.
void Worksheet::set_auto_filter(int first_row, int first_column, int last_row, int last_column) {
  auto_filter_ = std::array<int, 4>{first_row, first_column, last_row, last_column};
}

// Corners 1, 1, 10, 5 give "A1:E10". Without a filter the text is empty, so save tests
// has_auto_filter before splitting it at the colon.
std::string Worksheet::auto_filter_ref() const {
  if (!auto_filter_) return "";
  const auto& [r0, c0, r1, c1] = *auto_filter_;
  return cell_ref(r0, c0) + ":" + cell_ref(r1, c1);
}

const Cell* Worksheet::cell(int row, int column) const {
  const auto found = cells_.find({row, column});
  return found == cells_.end() ? nullptr : &found->second;
}

// The order of the blocks is fixed by the format: column widths, then cell data, then the filter.
// A column block is written only when some width was set.
std::string Worksheet::xml() const {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  if (!widths_.empty()) {
    out += "<cols>";
    for (const auto& [column, width] : widths_) {
      out += "<col min=\"" + std::to_string(column) + "\" max=\"" + std::to_string(column) + "\" width=\"" +
             number_text(width) + "\" customWidth=\"1\"/>";
    }
    out += "</cols>";
  }
  out += "<sheetData>";
  // Zero stands for no row open yet, which works because rows count from 1. Cells of one row must
  // arrive together: each change of row closes the old element and opens another, and a row opened
  // twice would break the sheet.
  int open_row = 0;
  for (const auto& [position, cell] : cells_) {
    const auto& [row, column] = position;
    if (row != open_row) {
      if (open_row != 0) out += "</row>";
      out += "<row r=\"" + std::to_string(row) + "\">";
      open_row = row;
    }
    const std::string ref = cell_ref(row, column);
    const int style = style_of(cell);
    // Style 0 is the default, so it is left out to keep the sheet smaller.
    const std::string style_attribute = style == 0 ? "" : " s=\"" + std::to_string(style) + "\"";
    switch (cell.kind) {
      case Cell::Kind::kText:
        // The preserve attribute keeps leading and trailing spaces, which a reader may otherwise
        // drop.
        out += "<c r=\"" + ref + "\"" + style_attribute + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
               xml_text(cell.value) + "</t></is></c>";
        break;
      case Cell::Kind::kNumber:
        out += "<c r=\"" + ref + "\"" + style_attribute + "><v>" + cell.value + "</v></c>";
        break;
      case Cell::Kind::kFormula:
        // No computed value is stored next to the formula, so the workbook has to ask for
        // calculation on load, as save does.
        out += "<c r=\"" + ref + "\"" + style_attribute + "><f>" + xml_text(cell.value) + "</f></c>";
        break;
    }
  }
  if (open_row != 0) out += "</row>";
  out += "</sheetData>";
  if (auto_filter_) out += "<autoFilter ref=\"" + auto_filter_ref() + "\"/>";
  out += "</worksheet>";
  return out;
}

// The order of adding decides the tab order as well as the sheet's part number and relationship
// id.
Worksheet& Workbook::add_sheet(std::string title) { return sheets_.emplace_back(std::move(title)); }

std::string Workbook::save() const {
  std::string types(kContentTypesHead);
  std::string sheets;
  std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::string names;
  std::vector<ZipEntry> entries;
  bool any_bold = false;
  // One bold cell in any sheet switches the style sheet for the whole workbook, as all sheets
  // share it.
  for (const Worksheet& sheet : sheets_) any_bold = any_bold || sheet.has_bold();
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    // This one number names the part, the sheet id and the relationship id, and the three entries
    // below must use the same one for the workbook to find its sheet.
    const std::string number = std::to_string(i + 1);
    types += "<Override PartName=\"/xl/worksheets/sheet" + number +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    sheets += "<sheet name=\"" + attribute(sheets_[i].title()) + "\" sheetId=\"" + number + "\" r:id=\"rId" + number +
              "\"/>";
    rels += "<Relationship Id=\"rId" + number +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" + number + ".xml\"/>";
    if (sheets_[i].has_auto_filter()) {
      // Spreadsheets keep the filtered range under this hidden name.
      std::string range = sheets_[i].auto_filter_ref();
      const auto colon = range.find(':');
      // Splits a reference after its column letters and fixes both halves: "AB12" becomes
      // "$AB$12".
      auto absolute = [](const std::string& ref) {
        std::size_t split = 0;
        while (split < ref.size() && ref[split] >= 'A' && ref[split] <= 'Z') ++split;
        return "$" + ref.substr(0, split) + "$" + ref.substr(split);
      };
      std::string title = sheets_[i].title();
      std::string quoted;
      // Inside a quoted sheet name an apostrophe is doubled: a sheet titled Q1's filtered over
      // A1:E10 gives 'Q1''s'!$A$1:$E$10.
      for (char c : title) quoted += c == '\'' ? std::string("''") : std::string(1, c);
      // localSheetId is the sheet's position from 0, unlike the sheet number, which starts at 1.
      names += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(i) +
               "\" hidden=\"1\">" + xml_text("'" + quoted + "'!" + absolute(range.substr(0, colon)) + ":" +
                                            absolute(range.substr(colon + 1))) +
               "</definedName>";
    }
    entries.push_back({"xl/worksheets/sheet" + number + ".xml", sheets_[i].xml()});
  }
  types += "</Types>";
  // Styles take the first id after the sheets: with three sheets they are rId4, so no sheet's id
  // is reused.
  rels += "<Relationship Id=\"rId" + std::to_string(sheets_.size() + 1) +
          "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"styles.xml\"/></Relationships>";
  std::string workbook =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>" +
      sheets + "</sheets>";
  if (!names.empty()) workbook += "<definedNames>" + names + "</definedNames>";
  // Formulas are stored without results: ask the spreadsheet to compute them on load.
  workbook += "<calcPr calcId=\"0\" fullCalcOnLoad=\"1\"/></workbook>";
  // Put in front only now because the content types, relationships and defined names are complete
  // only after the loop over the sheets.
  entries.insert(entries.begin(), {{"[Content_Types].xml", types},
                                   {"_rels/.rels", std::string(kRootRels)},
                                   {"xl/workbook.xml", workbook},
                                   {"xl/_rels/workbook.xml.rels", rels},
                                   {"xl/styles.xml", std::string(any_bold ? kStylesWithBold : kStyles)}});
  // A fixed stamp keeps the bytes of one workbook the same from export to export.
  return zip_archive(entries, ZipTime{.date = *make_date(1980, 1, 1)});
}

}  // namespace cw::xlsx
