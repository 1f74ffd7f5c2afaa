/*
 * Turns a WorkbookSpec into the XML parts of an xlsx package and packs them with zip_bytes.
 * workbook_parts hands out the parts unpacked, so a test can replace one before zipping;
 * workbook_bytes goes straight to the archive. Names, rows, strings and styles are pasted in as
 * XML without escaping, which lets a test write malformed content but leaves correct markup to the
 * caller.
 */
#pragma once
// Workbooks built part by part for reader tests: each sheet's <sheetData> as
// written, shared strings, styles and the 1904 flag.
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/readers/zip_builder.h"

namespace cw::testing {

inline constexpr std::string_view kMainNs = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
inline constexpr std::string_view kRelNs =
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
// Ends in a slash because the kind, such as "worksheet" or "styles", is appended to it.
inline constexpr std::string_view kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

struct SheetSpec {
  std::string name;
  // The <sheetData> content, or for a chart sheet empty.
  std::string rows;
  // A chart sheet gets its own folder and relationship type, and `rows` is ignored.
  bool chart = false;
  bool hidden = false;
};

struct WorkbookSpec {
  std::vector<SheetSpec> sheets;
  std::vector<std::string> shared_strings = {};  // each an <si> body
  std::string styles = "";                       // the <styleSheet> body
  bool date1904 = false;
};

inline std::vector<ZipPart> workbook_parts(const WorkbookSpec& spec) {
  std::vector<ZipPart> parts;
  parts.push_back({.name = "_rels/.rels",
                   .content = R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                              R"(<Relationship Id="rId1" Type=")" + std::string(kRelType) +
                              R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)"});
  // Two lists grow together: `sheets` for workbook.xml and `rels` for its relationships. Both are
  // written at the end, since shared strings and styles still add to `rels` after the loop.
  std::string sheets;
  std::string rels;
  for (std::size_t index = 0; index < spec.sheets.size(); ++index) {
    const SheetSpec& sheet = spec.sheets[index];
    // Sheet ids start at rId10, clear of rId2 and rId3 used below. The first sheet gets rId10,
    // sheetId 1 and sheet1.xml; the id must match in both lists, or the sheet cannot be found.
    const std::string id = "rId" + std::to_string(index + 10);
    sheets += "<sheet name=\"" + sheet.name + "\" sheetId=\"" + std::to_string(index + 1) + "\" r:id=\"" + id +
              "\"" + (sheet.hidden ? " state=\"hidden\"" : "") + "/>";
    // The number is the place among all sheets, charts included: a worksheet after one worksheet
    // and one chart is worksheets/sheet3.xml.
    const std::string part = (sheet.chart ? "chartsheets/sheet" : "worksheets/sheet") + std::to_string(index + 1) + ".xml";
    rels += "<Relationship Id=\"" + id + "\" Type=\"" + std::string(kRelType) +
            (sheet.chart ? "chartsheet" : "worksheet") + "\" Target=\"" + part + "\"/>";
    parts.push_back({.name = "xl/" + part,
                     .content = sheet.chart ? "<chartsheet " + std::string(kMainNs) + "/>"
                                            : "<worksheet " + std::string(kMainNs) + "><sheetData>" + sheet.rows +
                                                  "</sheetData></worksheet>"});
  }
  // The part and its relationship are added together or not at all, so a spec without shared
  // strings gives a workbook without the table.
  if (!spec.shared_strings.empty()) {
    std::string items;
    for (const std::string& item : spec.shared_strings) items += "<si>" + item + "</si>";
    parts.push_back({.name = "xl/sharedStrings.xml", .content = "<sst " + std::string(kMainNs) + ">" + items + "</sst>"});
    rels += "<Relationship Id=\"rId2\" Type=\"" + std::string(kRelType) + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
  }
  if (!spec.styles.empty()) {
    parts.push_back({.name = "xl/styles.xml", .content = "<styleSheet " + std::string(kMainNs) + ">" + spec.styles + "</styleSheet>"});
    rels += "<Relationship Id=\"rId3\" Type=\"" + std::string(kRelType) + "styles\" Target=\"styles.xml\"/>";
  }
  parts.push_back({.name = "xl/workbook.xml",
                   .content = "<workbook " + std::string(kMainNs) + " " + std::string(kRelNs) + ">" +
                              (spec.date1904 ? "<workbookPr date1904=\"1\"/>" : "") + "<sheets>" + sheets +
                              "</sheets></workbook>"});
  parts.push_back({.name = "xl/_rels/workbook.xml.rels",
                   .content = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
                              rels + "</Relationships>"});
  return parts;
}

inline std::string workbook_bytes(const WorkbookSpec& spec) { return zip_bytes(workbook_parts(spec)); }

}  // namespace cw::testing
