// Loading statement exports as words: a 10,000-row CSV and the same rows as XLSX,
// reported in rows per second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/readers/tables.h"
#include "tests/engine/readers/zip_builder.h"

namespace {

// Both generators and the reported rate use this one count, so changing it keeps the rate in step
// with the data.
constexpr int kRows = 10'000;

// Row 0 comes out as 2024-01-1, "Card purchase, store 0", 12.50, an empty credit and 10000.25.
std::string csv_export() {
  std::string text = "Date,Description,Debit,Credit,Balance\n";
  for (int row = 0; row < kRows; ++row) {
    // The remainder keeps the day between 1 and 28, without a leading zero: row 27 gives 28 and
    // row 28 gives 1 again. The description is quoted because it holds a comma, which would
    // otherwise split it into two fields.
    text += "2024-01-" + std::to_string(row % 28 + 1) + ",\"Card purchase, store " + std::to_string(row) +
            "\",12.50,," + std::to_string(10'000 + row) + ".25\n";
  }
  return text;
}

// Builds the workbook's XML parts as text and zips them in memory, so no file is written.
std::string xlsx_export() {
  const std::string main_ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
  const std::string rel_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::string rows;
  for (int row = 1; row <= kRows; ++row) {
    const std::string r = std::to_string(row);
    // Style 1 is the second entry of cellXfs below, whose number format 14 is a built-in date
    // format, so the serial number in A reads as a date. B holds an index into the shared strings:
    // row 51 points at item 1. D is left out, as the credit is empty.
    rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" s=\"1\"><v>" + std::to_string(45292 + row % 28) +
            "</v></c><c r=\"B" + r + "\" t=\"s\"><v>" + std::to_string(row % 50) + "</v></c><c r=\"C" + r +
            "\"><v>12.5</v></c><c r=\"E" + r + "\"><v>" + std::to_string(10'000 + row) + ".25</v></c></row>";
  }
  std::string strings;
  // The count must match the remainder taken for column B, or some cells would point past the end
  // of the table.
  for (int item = 0; item < 50; ++item) strings += "<si><t>Card purchase, store " + std::to_string(item) + "</t></si>";
  // The parts find each other by id and path: the sheet's r:id must equal the rId10 relationship,
  // and targets in the workbook's relationships are relative to xl/.
  return cw::testing::zip_bytes({
      {.name = "_rels/.rels",
       .content = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                  R"(<Relationship Id="rId1" Type=")" + rel_type + R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
      {.name = "xl/workbook.xml",
       .content = "<workbook " + main_ns +
                  R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                  R"(<sheets><sheet name="Activity" sheetId="1" r:id="rId10"/></sheets></workbook>)"},
      {.name = "xl/_rels/workbook.xml.rels",
       .content = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                  R"(<Relationship Id="rId10" Type=")" + rel_type + R"(worksheet" Target="worksheets/sheet1.xml"/>)"
                  R"(<Relationship Id="rId2" Type=")" + rel_type + R"(sharedStrings" Target="sharedStrings.xml"/>)"
                  R"(<Relationship Id="rId3" Type=")" + rel_type + R"(styles" Target="styles.xml"/></Relationships>)"},
      {.name = "xl/worksheets/sheet1.xml", .content = "<worksheet " + main_ns + "><sheetData>" + rows + "</sheetData></worksheet>"},
      {.name = "xl/sharedStrings.xml", .content = "<sst " + main_ns + ">" + strings + "</sst>"},
      {.name = "xl/styles.xml",
       .content = "<styleSheet " + main_ns + R"(><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
  });
}

void report_rows(benchmark::State& state) {
  // The count is for one iteration; the library multiplies it by the iterations and divides by the
  // time, so 10,000 rows in 5 ms give 2,000,000 a second.
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadCsv(benchmark::State& state) {
  // Built before the loop, so generating the text is not timed.
  const std::string bytes = csv_export();
  for (auto _ : state) benchmark::DoNotOptimize(cw::load_table_bytes(bytes, "export.csv", "document_1"));
  report_rows(state);
}
BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond);

void BM_LoadXlsx(benchmark::State& state) {
  const std::string bytes = xlsx_export();
  for (auto _ : state) benchmark::DoNotOptimize(cw::load_table_bytes(bytes, "export.xlsx", "document_1"));
  report_rows(state);
}
BENCHMARK(BM_LoadXlsx)->Unit(benchmark::kMillisecond);

// A table reader groups the loaded cells into rows before it reads them.
void BM_TableRows(benchmark::State& state) {
  // Loading happens once, outside the timing; only the grouping of the first page is measured, and
  // the document must have at least one page.
  const cw::WordDocument document = cw::load_table_bytes(csv_export(), "export.csv", "document_1");
  for (auto _ : state) benchmark::DoNotOptimize(cw::table_rows(document.pages[0]));
  report_rows(state);
}
BENCHMARK(BM_TableRows)->Unit(benchmark::kMillisecond);

}  // namespace
