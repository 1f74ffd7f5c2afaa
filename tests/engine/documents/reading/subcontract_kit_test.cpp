// The kit's sub-contract stubs read end to end from the files an office receives:
// text-layer PDF, Excel and Word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/documents/reading/acquire_file.h"
#include "engine/documents/reading/read_document.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_office.h"
#include "tests/support/fixture_subcontract.h"

namespace cw::documents {
namespace {

// Expected amounts go through the Decimal parser from text, so comparisons are exact to the cent
// and no binary floating-point rounding enters them.
Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Each test gets a folder with a random suffix, so tests running at the same time do not write
// over one another's files. The helpers put the fixture on disk first, because the reader under
// test takes a path and not bytes in memory.
class SubcontractKit : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("cw-subcontract-kit-" + random_hex(6));
    std::filesystem::create_directories(folder_);
  }
  // GoogleTest runs this after a failed ASSERT in the test body too, so the folder goes even when
  // a test stops early. Paths returned by write() are good only until then.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  enum class As { kPdf, kDocx, kXlsx };

  // The suffix and the emitter are both chosen from the same argument and must stay in step, or
  // the bytes would sit under the wrong extension. The counter rises before use, so a test that
  // reads several variants gets stubs-1, stubs-2 and so on, with no file replaced.
  std::filesystem::path write(const fixture::Document& document, As as = As::kPdf) {
    const char* suffix = as == As::kPdf ? ".pdf" : as == As::kDocx ? ".docx" : ".xlsx";
    const std::filesystem::path path = folder_ / ("stubs-" + std::to_string(++files_) + suffix);
    fixture::write_bytes(path, as == As::kPdf    ? fixture::to_pdf(document)
                               : as == As::kDocx ? fixture::to_docx(document)
                                                 : fixture::to_xlsx(document));
    return path;
  }
  DocumentResult read(const fixture::Document& document, As as = As::kPdf) {
    return read_document(write(document, as), "subcontract", "doc");
  }

  std::filesystem::path folder_;
  int files_ = 0;
};

// Returns a pointer into the record's own checks, or null when none has the id. The record must
// outlive the pointer, so callers keep the DocumentResult in a named variable and assert on null
// before reading through it. With two checks of one id, the first is returned.
const DocCheck* find_check(const Record& record, std::string_view id) {
  for (const DocCheck& check : record.checks) {
    if (check.check_id == id) return &check;
  }
  return nullptr;
}

// A record with no period_start contributes "?", so the list keeps one entry per record and a
// comparison shows which position failed to read.
std::vector<std::string> starts(const DocumentResult& result) {
  std::vector<std::string> out;
  for (const Record& record : result.records) out.push_back(record.text("period_start").value_or("?"));
  return out;
}

TEST_F(SubcontractKit, ThreeStubsPassFromTheTextLayerAndTheWorkbook) {
  const fixture::Document stubs = fixture::subcontract_stubs(fixture::subcontract_ledger());
  for (As as : {As::kPdf, As::kXlsx}) {
    SCOPED_TRACE(static_cast<int>(as));
    const DocumentResult result = read(stubs, as);
    EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
    EXPECT_EQ(result.page_count, 3);
    // Fatal, because records[2] is read below and would be out of range with fewer stubs.
    ASSERT_EQ(result.records.size(), 3u);
    // Three stubs make two links, January to February and February to March. The links sit on the
    // document's result, apart from the checks of the single records.
    ASSERT_EQ(result.checks.size(), 2u);
    for (const DocCheck& link : result.checks) {
      EXPECT_EQ(link.check_id, "subcontract.ytd_chain");
      EXPECT_EQ(link.status, CheckStatus::kPass);
    }
    EXPECT_EQ(starts(result), (std::vector<std::string>{"2024-01-01", "2024-02-01", "2024-03-01"}));
    const Record& march = result.records[2];
    // The kit's workbook puts each printed word in a cell of its own.
    EXPECT_EQ(march.text("payee"), as == As::kPdf ? "Northgate Framing Ltd." : "Northgate  Framing  Ltd.");
    EXPECT_EQ(march.text("period_end"), "2024-03-31");
    EXPECT_EQ(march.money("total"), dec("1000.00"));
    EXPECT_EQ(march.money("gst_ytd"), dec("150.00"));
    // Three months at 1050.00 make 3150.00, as three months of GST at 50.00 make the 150.00 above.
    EXPECT_EQ(march.money("subtotal_ytd"), dec("3150.00"));
    EXPECT_EQ(march.checks.size(), 1u);
    // Positioned words on the text layer, none in a workbook.
    EXPECT_EQ(march.get("subtotal")->evidence.box.has_value(), as == As::kPdf);
  }
}

// The same three stubs that give three pages in the other two formats come back here as one page,
// and one record is made from it: January's.
TEST_F(SubcontractKit, AWordFileIsOnePageAndOneStub) {
  const DocumentResult result = read(fixture::subcontract_stubs(fixture::subcontract_ledger()), As::kDocx);
  EXPECT_EQ(result.page_count, 1);
  ASSERT_EQ(result.records.size(), 1u);
  EXPECT_EQ(result.records[0].text("period_start"), "2024-01-01");
}

TEST_F(SubcontractKit, ChangedStubs) {
  const fixture::SubcontractLedger ledger = fixture::subcontract_ledger();
  const fixture::Document stubs = fixture::subcontract_stubs(ledger);

  // The first stub's own SUB TOTAL; nothing is chained to it.
  const DocumentResult cent = read(fixture::with_text(stubs, 0, fixture::word_index(stubs, 0, "1,050.00"), "1,050.01"));
  // A document's reason is the failing check's id and that check's own reason, joined by a colon.
  EXPECT_EQ(cent.reason, "subcontract.arithmetic:difference");
  const DocCheck* arithmetic = find_check(cent.records.at(0), "subcontract.arithmetic");
  ASSERT_NE(arithmetic, nullptr);
  EXPECT_EQ(arithmetic->status, CheckStatus::kFail);
  // The printed side holds the altered word and the computed side the sum of the untouched
  // figures, 1000.00 and 50.00, so a single cent is enough to fail.
  EXPECT_EQ(arithmetic->printed, dec("1050.01"));
  EXPECT_EQ(arithmetic->computed, dec("1050.00"));

  // Pages are numbered from 0 here, so this takes out February and leaves January next to March.
  const DocumentResult dropped = read(fixture::without_page(stubs, 1));
  EXPECT_EQ(dropped.reason, "subcontract.ytd_chain:stub_missing_between");
  ASSERT_EQ(dropped.checks.size(), 1u);
  // March's year to date of 3150.00 less its own 1050.00 means 2100.00 had been reached before it,
  // but the stub in front reached 1050.00. The gap is the one stub left out. The detail counts
  // pages from 1, so page=2 is March in the shortened file.
  EXPECT_EQ(dropped.checks[0].printed, dec("2100.00"));
  EXPECT_EQ(dropped.checks[0].computed, dec("1050.00"));
  EXPECT_EQ(dropped.checks[0].detail, "page=2");

  fixture::SubcontractLedger shuffled = ledger;
  // March is printed first, then January, then February.
  shuffled.page_order = {2, 0, 1};
  const DocumentResult reordered = read(fixture::subcontract_stubs(shuffled));
  EXPECT_EQ(reordered.disposition, DocDisposition::kPass) << reordered.reason.value_or("");
  EXPECT_EQ(starts(reordered), (std::vector<std::string>{"2024-01-01", "2024-02-01", "2024-03-01"}));
  // Records are sorted by period, but index keeps the place in the file: January was at 1,
  // February at 2 and March at 0.
  std::vector<int> indexes;
  for (const Record& record : reordered.records) indexes.push_back(record.index);
  EXPECT_EQ(indexes, (std::vector<int>{1, 2, 0}));

  // One colon on February's heading is enough for the column not to be found. The record is still
  // made and carries the failed columns check, but its year-to-date figures are missing, so the
  // document's reason comes from the chain.
  const fixture::Document colon = fixture::with_text(stubs, 1, fixture::word_index(stubs, 1, "Rate"), "Rate:");
  const DocumentResult headless = read(colon);
  const DocCheck* columns = find_check(headless.records.at(1), "subcontract.columns");
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(columns->reason, "column_header_not_found");
  EXPECT_EQ(headless.reason, "subcontract.ytd_chain:ytd_not_read");
}

TEST_F(SubcontractKit, FiguresSetBelowTheirLabelsBindOnTheirOwnLines) {
  fixture::SubcontractLedger ledger = fixture::subcontract_ledger();
  ledger.figures_below = 4.0;
  // The file is written once and its path kept, because the same file is acquired again below to
  // look up the lines that the evidence points to.
  const std::filesystem::path path = write(fixture::subcontract_stubs(ledger));
  const DocumentResult result = read_document(path, "subcontract", "doc");
  EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
  const std::vector<Line> first = acquire(path, "doc").pages().at(0);
  const Record& january = result.records.at(0);
  for (const char* name : {"total", "total_ytd", "gst", "gst_ytd", "subtotal", "subtotal_ytd"}) {
    SCOPED_TRACE(name);
    const Value* value = january.get(name);
    ASSERT_NE(value, nullptr);
    // The evidence's line number is an index into the page's acquired lines. Searching for the
    // mark with rfind from position 0 is a starts-with test, so a line that opens with a label
    // fails it.
    const Line& own = first.at(static_cast<std::size_t>(value->evidence.line));
    // The figures' own line: currency marks and figures, no label.
    EXPECT_EQ(own.text.rfind("CAD$", 0), 0u) << own.text;
    ASSERT_TRUE(value->evidence.box);
    EXPECT_TRUE(value->evidence.confirmed);
  }
}

// A row set close above TOTAL leaves two candidates for its cells. Both cells are refused with a
// check of their own, and neither figure is guessed, while GST on its separate line still reads.
TEST_F(SubcontractKit, APayPeriodRowTightAboveTotalMakesBothTotalCellsAmbiguous) {
  fixture::SubcontractLedger ledger = fixture::subcontract_ledger();
  ledger.tight_period_row = true;
  const DocumentResult result = read(fixture::subcontract_stubs(ledger));
  ASSERT_EQ(result.records.size(), 3u);
  std::vector<std::string> details;
  for (const DocCheck& check : result.records[0].checks) {
    // Detail and reason are joined so that one comparison covers which cells failed, why, and in
    // what order.
    if (check.check_id == "subcontract.figures") details.push_back(check.detail.value_or("") + ":" + *check.reason);
  }
  EXPECT_EQ(details, (std::vector<std::string>{"total:ambiguous", "total_ytd:ambiguous"}));
  EXPECT_EQ(result.records[0].money("gst"), dec("50.00"));
  EXPECT_EQ(result.reason, "subcontract.figures:ambiguous");
}

}  // namespace
}  // namespace cw::documents
