/*
 * Turns Word documents and workbooks into plain text lines. Both entry points first refuse
 * archives whose declared unpacked size is too large, then unpack under the same limit. docx_lines
 * walks the XML of the main document part, while xlsx_lines takes typed cell values and has
 * cell_text write each one out. Lines are built by office_line, which leaves the word list empty.
 */
#include "engine/documents/reading/office.h"

#include <cstdio>
#include <pugixml.hpp>

#include "engine/core/json.h"
#include "engine/core/unicode.h"
#include "engine/readers/internal/xlsx.h"
#include "engine/readers/internal/zip_archive.h"
#include "engine/readers/tables.h"

namespace cw::documents {
namespace {

constexpr std::string_view kDocumentPart = "word/document.xml";
constexpr std::string_view kDocumentUnreadable = "the document could not be read";

// Run content a reader of the page sees; deleted runs, field codes and text boxes
// are not part of the paragraph's own text.
void collect_text(const pugi::xml_node& node, std::string& text) {
  for (const pugi::xml_node& child : node.children()) {
    const std::string_view name = child.name();
    if (name == "w:t") {
      text += child.text().get();
    } else if (name == "w:tab") {
      text += '\t';
    } else if (name == "w:br" || name == "w:cr") {
      text += '\n';
    } else if (name == "w:del" || name == "w:delText" || name == "w:instrText" || name == "w:txbxContent" ||
               name == "w:tbl" || name == "w:p" || name == "mc:Fallback") {
      continue;
    } else {
      collect_text(child, text);
    }
  }
}

std::string paragraph_text(const pugi::xml_node& paragraph) {
  std::string text;
  collect_text(paragraph, text);
  return text;
}

// A cell is its own paragraphs joined by a line feed; a table nested in it is not read.
std::string cell_paragraphs(const pugi::xml_node& cell) {
  std::string text;
  // A flag rather than a test for empty text, so blank paragraphs keep their line feed: "A", an
  // empty paragraph and "B" give "A", two line feeds and "B".
  bool first = true;
  for (const pugi::xml_node& paragraph : cell.children("w:p")) {
    if (!first) text += '\n';
    text += paragraph_text(paragraph);
    first = false;
  }
  return text;
}

Line office_line(int page, int index, std::string text, DocSource source) {
  return Line{.page = page, .index = index, .text = std::move(text), .words = {}, .source = source};
}

std::string two_digits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof(buffer), "%02d", value);
  return buffer;
}

std::string clock_text(const internal::TimeOfDay& time) {
  std::string text = two_digits(time.hour) + ":" + two_digits(time.minute) + ":" + two_digits(time.second);
  // The fraction appears only when there is one, always with six digits: 250000 microseconds after
  // 14:05:09 reads "14:05:09.250000".
  if (time.microsecond != 0) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), ".%06d", time.microsecond);
    text += buffer;
  }
  return text;
}

// The power of ten of the last digit of the shortest round-trip form.
int last_digit_exponent(std::string_view repr) {
  int exponent = 0;
  const std::size_t e_pos = repr.find('e');
  const std::string_view mantissa = repr.substr(0, e_pos);
  if (e_pos != std::string_view::npos) exponent = std::stoi(std::string(repr.substr(e_pos + 1)));
  const std::size_t point = mantissa.find('.');
  // Each digit after the point lowers the exponent by one: "575.4" gives -1, "1.5e-07" gives -7 -
  // 1 = -8 and "1e+16" gives 16.
  if (point != std::string_view::npos) exponent -= static_cast<int>(mantissa.size() - point - 1);
  return exponent;
}

std::string float_cell_text(double value) {
  const std::string repr = python_float_repr(value);
  const int exponent = last_digit_exponent(repr);
  // 575.4 has exponent -1 and goes on to become "575.40"; 0.125 has -3 and keeps its three places
  // through float_text. An exponent above 0, as in "1e+16", is not padded with cents either.
  if (exponent < -2 || exponent > 0) return internal::float_text(value);
  // At most two places: written with exactly two, nothing lost.
  std::string mantissa = repr;
  const std::optional<Decimal> exact = Decimal::parse_number(mantissa);
  if (!exact) return internal::float_text(value);
  const std::optional<Decimal> cents = exact->rescaled(2);
  return cents ? cents->plain() : internal::float_text(value);
}

}  // namespace

void check_unzipped(std::string_view bytes) {
  // An archive declaring exactly the limit still passes.
  if (internal::declared_unpacked_size(bytes) > MAX_OFFICE_UNZIPPED) throw OfficeFileTooLarge();
}

std::vector<Line> docx_lines(std::string_view bytes) {
  // Comes before the archive is opened, so an oversized file is refused by its declared sizes
  // without unpacking.
  check_unzipped(bytes);
  internal::ZipArchive archive(bytes);
  // A member whose header lies about its size inflates no further than the limit.
  archive.set_budget(MAX_OFFICE_UNZIPPED);
  const std::optional<std::string> part = archive.read(kDocumentPart, MAX_OFFICE_UNZIPPED, kDocumentUnreadable);
  if (!part) throw InvalidValue(std::string(kDocumentUnreadable));
  pugi::xml_document xml;
  // By default pugixml drops text made only of white space. The extra flag keeps it when it is an
  // element's sole child, so a run holding just a space still separates its neighbours: "Total", "
  // " and "due" do not become "Totaldue".
  if (!xml.load_buffer(part->data(), part->size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
    throw InvalidValue(std::string(kDocumentUnreadable));
  }
  // A missing element gives a null node with no children, so a document without a body yields an
  // empty list and not an error.
  const pugi::xml_node body = xml.child("w:document").child("w:body");
  std::vector<std::string> texts;
  for (const pugi::xml_node& paragraph : body.children("w:p")) {
    std::string text(strip(paragraph_text(paragraph)));
    if (!text.empty()) texts.push_back(std::move(text));
  }
  for (const pugi::xml_node& table : body.children("w:tbl")) {
    for (const pugi::xml_node& row : table.children("w:tr")) {
      std::vector<std::string> cells;
      bool any = false;
      for (const pugi::xml_node& cell : row.children("w:tc")) {
        cells.emplace_back(strip(cell_paragraphs(cell)));
        any = any || !cells.back().empty();
      }
      // A row is dropped only when all its cells are blank. Otherwise blank cells keep their
      // separators, so "A", blank, "B" has two separators between A and B.
      if (!any) continue;
      std::string text;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += CELL_SEPARATOR;
        text += cells[i];
      }
      texts.push_back(std::move(text));
    }
  }
  std::vector<Line> lines;
  // One running index covers paragraphs and table rows together, so the first table row continues
  // where the paragraphs stop.
  for (std::size_t index = 0; index < texts.size(); ++index) {
    lines.push_back(office_line(1, static_cast<int>(index), std::move(texts[index]), DocSource::kDocx));
  }
  return lines;
}

WorkbookLines xlsx_lines(std::string_view bytes) {
  check_unzipped(bytes);
  TableLimits limits;
  limits.max_part_bytes = MAX_OFFICE_UNZIPPED;
  limits.max_total_bytes = MAX_OFFICE_UNZIPPED;
  internal::TypedWorkbook workbook(bytes, limits);
  WorkbookLines result{.lines = {}, .sheet_count = static_cast<int>(workbook.sheet_count())};
  for (std::size_t sheet = 0; sheet < workbook.sheet_count(); ++sheet) {
    // Restarts for each sheet and advances only for rows that produce text: if the second sheet
    // opens with a blank row, its next filled row is page 2, index 0.
    int index = 0;
    for (const std::vector<internal::XlsxValue>& row : workbook.rows(sheet)) {
      std::string text;
      for (const internal::XlsxValue& value : row) {
        if (std::holds_alternative<internal::EmptyCell>(value)) continue;
        const std::string cell = cell_text(value);
        // Text that is blank once stripped counts as empty here. Unlike in docx_lines, empty cells
        // add no separator, so column positions cannot be recovered from the line.
        if (cell.empty()) continue;
        if (!text.empty()) text += CELL_SEPARATOR;
        text += cell;
      }
      if (text.empty()) continue;
      result.lines.push_back(office_line(static_cast<int>(sheet) + 1, index++, std::move(text), DocSource::kXlsx));
    }
  }
  return result;
}

std::string cell_text(const internal::XlsxValue& value) {
  using namespace internal;
  if (const bool* logical = std::get_if<bool>(&value)) return *logical ? "True" : "False";
  if (const WholeNumber* whole = std::get_if<WholeNumber>(&value)) return whole->digits;
  if (const double* number = std::get_if<double>(&value)) return float_cell_text(*number);
  // A bare date is written with a midnight time, so it has the same shape as a DateTime at
  // 00:00:00.
  if (const Date* date = std::get_if<Date>(&value)) return iso(*date) + " 00:00:00";
  if (const DateTime* moment = std::get_if<DateTime>(&value)) return iso(moment->date) + " " + clock_text(moment->time);
  if (const TimeOfDay* time = std::get_if<TimeOfDay>(&value)) return clock_text(*time);
  if (const std::string* text = std::get_if<std::string>(&value)) return std::string(strip(*text));
  // Reached by an empty cell, which reads as empty text.
  return {};
}

}  // namespace cw::documents
