// The kit's transaction printouts read end to end: every row with its evidence, the
// CR and DR sums computed, and never a pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/documents/reading/read_document.h"
#include "tests/support/fixture_cra.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_office.h"

namespace cw::documents {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Drops the thousands commas and keeps the rest, so 2,855.62 becomes 2855.62. The expected value
// is thus worked out apart from the reader under test.
Decimal amount_of(const std::string& printed) {
  std::string digits;
  for (char c : printed) {
    if (c != ',') digits += c;
  }
  return dec(digits);
}

// The ledger's sum of the rows printed with that marker.
Decimal ledger_sum(const fixture::CraPrintout& printout, std::string_view marker) {
  // Starting from zero means a marker that no row carries sums to zero.
  Decimal sum = Decimal::from_int(0, 2);
  for (const auto& page : printout.pages) {
    for (const fixture::CraTransaction& row : page) {
      if (row.marker == marker) sum += amount_of(row.amount);
    }
  }
  return sum;
}

// Lists the rows in page order, the order in which records are expected. The pointers refer into
// the printout, so the caller must keep it alive and unchanged while using them.
std::vector<const fixture::CraTransaction*> ledger_rows(const fixture::CraPrintout& printout) {
  std::vector<const fixture::CraTransaction*> rows;
  for (const auto& page : printout.pages) {
    for (const fixture::CraTransaction& row : page) rows.push_back(&row);
  }
  return rows;
}

// Joins the printed lines with one space, so a description wrapped over two lines is compared as a
// single text.
std::string description_of(const fixture::CraTransaction& row) {
  std::string text;
  for (const std::string& line : row.description) text += (text.empty() ? "" : " ") + line;
  return text;
}

// Gives each test its own folder with a random suffix, so that tests running at the same time do
// not share files. The folder and its contents are removed afterwards.
class CraKit : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("cw-cra-kit-" + random_hex(6));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Writes the document out as a real file and reads it back by path. The counter gives each call
  // a new name, so a second read in the same test does not overwrite the first file.
  DocumentResult read(const fixture::Document& document, bool as_docx = false) {
    const std::filesystem::path path =
        folder_ / ("printout-" + std::to_string(++files_) + (as_docx ? ".docx" : ".pdf"));
    fixture::write_bytes(path, as_docx ? fixture::to_docx(document) : fixture::to_pdf(document));
    return read_document(path, "cra", "doc");
  }

  std::filesystem::path folder_;
  int files_ = 0;
};

// The document is expected to fail even though its rows read well: the printout has no total to
// hold the computed sums against.
TEST_F(CraKit, BothFormsGiveARecordPerRowAndTheSumsOfTheirMarkers) {
  for (fixture::CraForm form : {fixture::CraForm::kGstHst, fixture::CraForm::kPayroll}) {
    SCOPED_TRACE(static_cast<int>(form));
    const fixture::CraPrintout printout = fixture::cra_printout(form);
    const DocumentResult result = read(fixture::cra_transactions(printout));
    EXPECT_EQ(result.disposition, DocDisposition::kFailed);
    EXPECT_EQ(result.reason, "cra.controls:no_printed_total");
    EXPECT_EQ(result.page_count, 2);
    // The message is evaluated only when the check fails, that is when there is a first finding to
    // show.
    EXPECT_TRUE(result.findings.empty()) << result.findings.front();
    const std::vector<const fixture::CraTransaction*> rows = ledger_rows(printout);
    // The extra record is the summary at the end. A wrong count must stop the test here, because
    // the loop indexes records by row.
    ASSERT_EQ(result.records.size(), rows.size() + 1);
    EXPECT_EQ(result.meta.at("rows"), std::to_string(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      const Record& record = result.records[i];
      const fixture::CraTransaction& row = *rows[i];
      // The index runs on over both pages, so the first row of page 2 has an index equal to the
      // size of page 1.
      EXPECT_EQ(record.page, i < printout.pages[0].size() ? 1 : 2);
      EXPECT_EQ(record.money("amount"), amount_of(row.amount));
      // A row printed without a marker may have no such field; that compares equal to an empty
      // marker.
      EXPECT_EQ(record.text("marker").value_or(""), row.marker);
      EXPECT_EQ(record.text("date_posted"), row.posted);
      EXPECT_EQ(record.text("description"), description_of(row));
      // The two forms carry different date columns, and the payroll date may be absent.
      if (form == fixture::CraForm::kGstHst) {
        EXPECT_EQ(record.text("effective_date"), row.effective);
        EXPECT_EQ(record.text("period_end"), row.period_end);
      } else {
        EXPECT_EQ(record.text("date_received").value_or(""), row.received);
      }
      // Every check of a row ran; only the document's own check stops it.
      for (const DocCheck& check : record.checks) EXPECT_EQ(check.status, CheckStatus::kPass) << check.check_id;
      const Value* amount = record.get("amount");
      ASSERT_NE(amount, nullptr);
      // The evidence keeps the amount as printed, commas included, while the money value above is
      // the parsed number.
      EXPECT_EQ(amount->evidence.raw_text, row.amount);
      EXPECT_TRUE(amount->evidence.box);
    }
    const Record& summary = result.records.back();
    ASSERT_EQ(summary.derived.size(), 2u);
    // Position matters: credits come first, debits second.
    EXPECT_EQ(summary.derived[0].value, ledger_sum(printout, "CR"));
    EXPECT_EQ(summary.derived[1].value, ledger_sum(printout, "DR"));
  }
}

// Reads the same document twice, once with a single word altered, so any other difference between
// the two results would come from the reader.
TEST_F(CraKit, OneCentMoreInACreditMovesItsRowAndTheCreditsAlone) {
  const fixture::CraPrintout printout = fixture::cra_printout();
  const fixture::Document document = fixture::cra_transactions(printout);
  const DocumentResult clean = read(document);
  const DocumentResult changed =
      read(fixture::with_text(document, 1, fixture::word_index(document, 1, "2,855.62"), "2,855.63"));
  ASSERT_EQ(changed.records.size(), clean.records.size());
  // Index 6 is the seventh row, the one that printed 2,855.62. It depends on the row order of the
  // default printout.
  EXPECT_EQ(changed.records[6].money("amount"), dec("2855.63"));
  EXPECT_EQ(changed.records.back().derived[0].value, clean.records.back().derived[0].value + dec("0.01"));
  // Unchanged debits show that the cent reached one sum and not both.
  EXPECT_EQ(changed.records.back().derived[1].value, clean.records.back().derived[1].value);
  EXPECT_EQ(changed.disposition, clean.disposition);
  EXPECT_EQ(changed.reason, clean.reason);
}

// Rows of page 1 are kept while those of page 2 are left out. The reason is the same as for a
// complete read, so the finding is what tells that a page was skipped.
TEST_F(CraKit, ASecondPageWithoutItsHeaderIsNamedAndNotRead) {
  fixture::CraPrintout printout = fixture::cra_printout();
  printout.header_on_every_page = false;
  const DocumentResult result = read(fixture::cra_transactions(printout));
  EXPECT_EQ(result.findings, std::vector<std::string>{"page_without_header:p2"});
  EXPECT_EQ(result.meta.at("rows"), std::to_string(printout.pages[0].size()));
  EXPECT_EQ(result.reason, "cra.controls:no_printed_total");
}

// Without an amount column there are no records at all, not even the summary that otherwise closes
// the list.
TEST_F(CraKit, AWordPrintoutHasNoColumnsToReadRowsBy) {
  const DocumentResult result = read(fixture::cra_transactions(fixture::cra_printout()), true);
  EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kDocx);
  EXPECT_EQ(result.findings, std::vector<std::string>{"amount_column_not_found:p1"});
  EXPECT_TRUE(result.records.empty());
  EXPECT_EQ(result.meta.at("rows"), "0");
  EXPECT_EQ(result.reason, "cra.controls:no_printed_total");
}

}  // namespace
}  // namespace cw::documents
