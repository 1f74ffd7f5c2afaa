/*
 * Turns a fixture document into a Word file, a workbook, or lines and words in memory. All three
 * start from acquired_of, which lays the document out as words and groups them into lines. For the
 * two files, grouped_lines then picks one page's lines and splits them at wide gaps into column
 * groups, which to_docx uses to choose between paragraph and table row and to_xlsx flattens into
 * cells. Page numbers count from 1 here.
 */
#include "tests/support/fixture_office.h"

#include "engine/core/date.h"
#include "engine/documents/text.h"
#include "engine/xlsx/workbook_writer.h"
#include "engine/xlsx/zip_archive.h"
#include "tests/support/fixture_emitters.h"

namespace cw::fixture {
namespace {

// Words further apart than this many times their height start another column group.
constexpr double kColumnGapHeights = 1.5;

// A fixed date, so the Word archive is not stamped with the time of the run.
const ZipTime kStamp{.date = *make_date(2024, 3, 15)};

// Each page's printed lines, each line's words split into column groups.
std::vector<std::vector<std::vector<std::string>>> grouped_lines(const Document& document, int page_number) {
  // The whole document is laid out again for each page asked for.
  const documents::Acquired acquired = acquired_of(document);
  std::vector<std::vector<std::vector<std::string>>> lines;
  for (const documents::Line& line : acquired.lines) {
    if (line.page != page_number) continue;
    std::vector<std::vector<std::string>> groups;
    const Word* previous = nullptr;
    for (const Word& word : line.words) {
      // A null previous opens the first group, so back() has one to return. With a word 10 high, a
      // gap of 16 opens a new group and a gap of 15 does not.
      if (previous == nullptr || word.x0 - previous->x1 > kColumnGapHeights * word.height()) groups.emplace_back();
      groups.back().push_back(word.text);
      previous = &word;
    }
    lines.push_back(std::move(groups));
  }
  return lines;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::string escaped(const std::string& text) { return xlsx::xml_text(text); }

// Without xml:space, a reader may drop blanks at the ends of the text.
std::string paragraph(const std::string& text) {
  return "<w:p><w:r><w:t xml:space=\"preserve\">" + escaped(text) + "</w:t></w:r></w:p>";
}

}  // namespace

std::string to_docx(const Document& document) {
  std::string body;
  // Once set this is not reset, so the table runs on across pages and a later line with a single
  // group becomes a one-cell row.
  bool in_table = false;
  for (int page = 1; page <= static_cast<int>(document.pages.size()); ++page) {
    for (const auto& groups : grouped_lines(document, page)) {
      if (!in_table && groups.size() == 1) {
        body += paragraph(joined(groups.front()));
        continue;
      }
      if (!in_table) body += "<w:tbl>";
      in_table = true;
      body += "<w:tr>";
      for (const auto& group : groups) body += "<w:tc>" + paragraph(joined(group)) + "</w:tc>";
      body += "</w:tr>";
    }
  }
  // Closed once at the end, and just if some line opened it.
  if (in_table) body += "</w:tbl>";
  const std::string ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  const std::string header =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr " + ns + ">" + paragraph("Page header 999.99") + "</w:hdr>";
  // Part names must agree between the archive entry, its content-type override and, for the
  // document, the relationship target.
  return zip_archive(
      {{"[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/header1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>"},
       {"_rels/.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>"},
       {"word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + ns + "><w:body>" + body +
                                 "<w:sectPr/></w:body></w:document>"},
       {"word/header1.xml", header}},
      kStamp);
}

std::string to_xlsx(const Document& document) {
  xlsx::Workbook workbook;
  for (int page = 1; page <= static_cast<int>(document.pages.size()); ++page) {
    xlsx::Worksheet& sheet = workbook.add_sheet("Page " + std::to_string(page));
    int row = 0;
    for (const auto& groups : grouped_lines(document, page)) {
      ++row;
      // Columns run on across groups, so a wide gap leaves no empty cell: two label words and an
      // amount fill columns 1, 2 and 3.
      int column = 0;
      for (const auto& group : groups) {
        for (const std::string& word : group) {
          ++column;
          if (const std::optional<Decimal> money = documents::money_only(word)) {
            sheet.set_number(row, column, money->plain());
          } else {
            sheet.set_text(row, column, word);
          }
        }
      }
    }
  }
  return workbook.save();
}

documents::Acquired acquired_of(const Document& document, const std::string& document_ref) {
  WordOptions options;
  options.document_ref = document_ref;
  WordDocument words = to_word_document(document, options);
  // The lines must be built before words is moved into the result.
  std::vector<documents::Line> lines = documents::lines_of(words);
  return documents::Acquired{.lines = std::move(lines),
                             .mode = documents::AcquisitionMode::kTextLayer,
                             .page_count = static_cast<int>(document.pages.size()),
                             .words = std::move(words)};
}

}  // namespace cw::fixture
