#pragma once
// Office files built in the test: Word documents from body XML, workbooks from sheet
// XML, and zip archives whose directory declares whatever sizes a case needs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/readers/internal/zip_archive.h"
#include "engine/xlsx/workbook_writer.h"
#include "engine/xlsx/zip_archive.h"

namespace cw::documents::testing {

inline void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
inline void put32(std::string& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A zip of stored one-byte members whose directory declares the given unpacked
// sizes, names repeated as given: the directory says what it likes, the disk holds little.
inline std::string zip_declaring(const std::vector<std::pair<std::string, std::uint32_t>>& members) {
  std::string local;
  std::string central;
  for (const auto& [name, declared] : members) {
    const std::uint32_t offset = static_cast<std::uint32_t>(local.size());
    put32(local, 0x04034b50);
    put16(local, 20);
    put16(local, 0);
    put16(local, 0);
    put16(local, 0);
    put16(local, 0x21);
    put32(local, 0);
    put32(local, 1);
    put32(local, declared);
    put16(local, static_cast<std::uint16_t>(name.size()));
    put16(local, 0);
    local += name;
    local += 'x';
    put32(central, 0x02014b50);
    put16(central, 20);
    put16(central, 20);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0x21);
    put32(central, 0);
    put32(central, 1);
    put32(central, declared);
    put16(central, static_cast<std::uint16_t>(name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    put32(central, offset);
    central += name;
  }
  std::string out = local + central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint16_t>(members.size()));
  put16(out, static_cast<std::uint16_t>(members.size()));
  put32(out, static_cast<std::uint32_t>(central.size()));
  put32(out, static_cast<std::uint32_t>(local.size()));
  put16(out, 0);
  return out;
}

inline const ZipTime kStamp{.date = *make_date(2024, 3, 15)};

// A Word document whose body holds `body_xml`, with a header part holding text the
// reader must not read.
inline std::string docx_of(const std::string& body_xml) {
  const std::string ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  return zip_archive(
      {{"[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
        "ContentType=\"application/xml\"/></Types>"},
       {"word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + ns + "><w:body>" + body_xml +
                                 "<w:sectPr/></w:body></w:document>"},
       {"word/header1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr " + ns +
                                "><w:p><w:r><w:t>Header 99.99</w:t></w:r></w:p></w:hdr>"}},
      kStamp);
}

inline std::string paragraph(const std::string& text) {
  return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

inline std::string row(const std::vector<std::string>& cells) {
  std::string xml = "<w:tr>";
  for (const std::string& cell : cells)
    xml += "<w:tc>" + (cell.empty() ? std::string("<w:p/>") : paragraph(cell)) + "</w:tc>";
  return xml + "</w:tr>";
}

// A workbook whose sheets hold the given <sheetData> contents, in order; style 2 is
// a date format.
inline std::string xlsx_of(const std::vector<std::string>& sheet_data) {
  xlsx::Workbook workbook;
  for (std::size_t i = 0; i < sheet_data.size(); ++i) workbook.add_sheet("Sheet" + std::to_string(i + 1));
  const std::string saved = workbook.save();
  internal::ZipArchive archive(saved);
  archive.set_budget(1 << 24);
  std::vector<ZipEntry> entries;
  for (const char* name :
       {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml"}) {
    entries.push_back({name, *archive.read(name, 1 << 24, "unreadable")});
  }
  for (std::size_t i = 0; i < sheet_data.size(); ++i) {
    entries.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
                           sheet_data[i] + "</sheetData></worksheet>"});
  }
  return zip_archive(entries, kStamp);
}

}  // namespace cw::documents::testing
