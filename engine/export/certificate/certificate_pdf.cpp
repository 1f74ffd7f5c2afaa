/*
 * Lays out certificate text as a landscape A4 PDF. sections_pdf appends blocks to one content list
 * in reading order: title, moment of generation, assurance text, then for each section its facts,
 * notes, check table and findings, and last the closing block. pdf::render then turns the finished
 * list into the returned bytes. certificate_pdf is the entry for a run and takes its words from
 * certificate_sections and run_notes, so no figure is computed here.
 */
#include "engine/export/certificate/certificate_pdf.h"

#include <cstdio>

#include "engine/export/text.h"
#include "engine/pdfwrite/layout.h"

namespace cw {
namespace {

using pdf::Align;
using pdf::mm;
using pdf::Paragraph;
using pdf::ParagraphStyle;
using pdf::PlainCell;

const ParagraphStyle kTitle{.bold = true, .size = 18, .leading = 22, .align = Align::kCentre, .space_after = 6};
const ParagraphStyle kBody{.size = 10, .leading = 12, .space_before = 6};
const ParagraphStyle kSmall{.size = 7.5, .leading = 9, .space_before = 6};
// keep_with_next ties the heading to the block after it, so that it does not stand alone at the
// foot of a page.
const ParagraphStyle kHeading{
    .bold = true, .size = 14, .leading = 18, .space_before = 12, .space_after = 6, .keep_with_next = true};
const ParagraphStyle kFindingsHeading{.bold = true, .italic = true, .size = 10, .leading = 12, .space_before = 10,
                                      .space_after = 4, .keep_with_next = true};
// The same size as kSmall, so plain cells and the paragraph cells beside them match; change the
// two together.
constexpr double kCellSize = 7.5;
// One width for each header name in checks_table, in the same order. They add up to 269 mm, and
// A4's long side of 297 mm less 12 mm at each edge leaves 273 mm, so only 4 mm can be added before
// the table outgrows the page.
const double kCheckWidths[] = {mm(88), mm(24), mm(28), mm(28), mm(26), mm(75)};

// Cells of a table hold no space before: that belongs to free paragraphs.
Paragraph small_cell(const std::string& text) {
  ParagraphStyle style = kSmall;
  style.space_before = 0;
  return Paragraph{.text = text, .style = style};
}

pdf::Table facts_table(const CertificateSection& section) {
  pdf::Table table{.column_widths = {mm(45), mm(200)}};
  for (const auto& [label, value] : section.facts) table.rows.push_back({small_cell(label), small_cell(value)});
  return table;
}

pdf::Table checks_table(const CertificateSection& section) {
  pdf::Table table{.column_widths = std::vector<double>(std::begin(kCheckWidths), std::end(kCheckWidths)),
                   .repeat_header = true,
                   .row_backgrounds = {std::nullopt, pdf::Colour::from_hex("#f4f4f5")},
                   .header_line = pdf::Colour::from_hex("#808080"),
                   .header_line_width = 0.5};
  std::vector<pdf::TableCell> header;
  for (const char* name : {"Check", "Status", "Printed", "Computed", "Difference", "Reason"}) {
    header.push_back(PlainCell{.text = name, .size = kCellSize, .bold = true});
  }
  // The header goes in before any check line, so it is the top row even when the section has no
  // checks.
  table.rows.push_back(header);
  for (const CheckLine& line : section.checks) {
    // check_lines starts a comparison's title with two spaces. Such a line keeps its indent and
    // gets no id, because the check's own line above already shows it: a title T of check
    // integrity.coverage prints as "T (integrity.coverage)".
    const std::string check = line.title.starts_with("  ") ? line.title : line.title + " (" + line.check_id + ")";
    table.rows.push_back({small_cell(check), PlainCell{.text = line.status, .size = kCellSize},
                          PlainCell{.text = line.printed, .size = kCellSize, .align = Align::kRight},
                          PlainCell{.text = line.computed, .size = kCellSize, .align = Align::kRight},
                          PlainCell{.text = line.difference, .size = kCellSize, .align = Align::kRight},
                          small_cell(line.reason)});
  }
  return table;
}

// The export's moment as the document's creation date: one export, one set of bytes.
std::string created_of(const LocalDateTime& generated) {
  const DateTimeParts parts = parts_of(generated);
  // The time takes nine characters and a terminator, so 16 bytes are enough: 9:07:05 gives
  // "T09:07:05". No time zone is added.
  char time[16];
  std::snprintf(time, sizeof(time), "T%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
  return iso(parts.date) + time;
}

std::string generated_line(const LocalDateTime& generated) {
  const DateTimeParts parts = parts_of(generated);
  char time[8];
  std::snprintf(time, sizeof(time), "%02d:%02d", parts.hour, parts.minute);
  return "Generated " + ddmmyyyy(parts.date) + " " + time;
}

}  // namespace

std::string sections_pdf(std::string_view title, std::string_view assurance, const std::vector<CertificateSection>& sections,
                         const ClosingBlock& closing, const LocalDateTime& generated) {
  pdf::Document document{.page_width = pdf::kA4LongSide,
                         .page_height = pdf::kA4ShortSide,
                         .margin = mm(12),
                         .title = std::string(title),
                         .author = "Sheafwright",
                         .content = {},
                         .created = created_of(generated)};
  // A reference into document, so each push below lands in what render receives.
  auto& content = document.content;
  content.push_back(Paragraph{.text = std::string(title), .style = kTitle});
  content.push_back(Paragraph{.text = generated_line(generated), .style = kBody});
  content.push_back(Paragraph{.text = std::string(assurance), .style = kBody});
  content.push_back(pdf::Spacer{mm(4)});
  for (const CertificateSection& section : sections) {
    content.push_back(Paragraph{.text = section.title, .style = kHeading});
    content.push_back(facts_table(section));
    // Notes stand ahead of the check table, so a warning that the statement did not pass is met
    // before its figures.
    for (const std::string& note : section.notes) content.push_back(Paragraph{.text = note, .style = kBody});
    content.push_back(pdf::Spacer{mm(2)});
    content.push_back(checks_table(section));
    // Without this test a section with no findings would print a bare heading.
    if (!section.findings.empty()) {
      content.push_back(Paragraph{.text = "Findings", .style = kFindingsHeading});
      for (const std::string& finding : section.findings) content.push_back(Paragraph{.text = finding, .style = kSmall});
    }
    content.push_back(pdf::Spacer{mm(6)});
  }
  content.push_back(Paragraph{.text = closing.first, .style = kHeading});
  // An empty list of lines leaves the closing heading standing alone.
  for (const std::string& line : closing.second) content.push_back(Paragraph{.text = line, .style = kBody});
  return pdf::render(document);
}

std::string certificate_pdf(const Run& run, const std::vector<Statement>& statements, const LocalDateTime& generated) {
  return sections_pdf("Reconciliation certificate", ASSURANCE_STATEMENT, certificate_sections(run, statements),
                      {"Run", run_notes(run)}, generated);
}

}  // namespace cw
