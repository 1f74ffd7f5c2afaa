/*
 * Checks the steps around the individual readers: resolving a kind's name, refusing an unsupported
 * file, handing lines to the right reader and confirming OCR figures by a second pass. No real OCR
 * runs: photo_engines returns fixed boxes and test_reader turns the resulting lines into a record
 * with one check. The confirmation test joins the two, first with passes that agree and then with
 * one differing total. The registered readers are called directly on lines built by hand.
 */
#include "engine/documents/reading/read_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/unicode.h"
#include "engine/documents/text.h"
#include "tests/support/fixture_emitters.h"

namespace cw::documents {
namespace {

// A page read by OCR: "Total 105.00", "GST 5.00" and a registration number in groups.
// The second pass reads the total as "106.00" when `second_disagrees`.
AcquireEngines photo_engines(bool second_disagrees) {
  AcquireEngines engines;
  // The flag is captured by value because the lambda outlives this function inside the returned
  // engines. The image path is ignored, so the file's content has no influence on the boxes.
  engines.ocr_image = [second_disagrees](const std::filesystem::path&, const OcrImageOptions& options) {
    // The same function serves both passes; the requested image size is the only thing that tells
    // them apart here.
    const bool second = options.max_side == SECOND_PASS_IMAGE_SIDE;
    const std::string total = second && second_disagrees ? "106.00" : "105.00";
    std::vector<OcrBox> boxes = {
        OcrBox{72, 700, 110, 710, "Total", "Total", 0.9},
        OcrBox{400, 700, 440, 710, total, total, 0.9},
        OcrBox{72, 680, 100, 690, "GST", "GST", 0.9},
        OcrBox{400, 680, 440, 690, "5.00", "5.00", 0.9},
        OcrBox{72, 660, 110, 670, second ? "12345" : "123456789", "", 0.9},
        OcrBox{112, 660, 180, 670, second ? "6789RT0001" : "RT0001", "", 0.9},
    };
    return OcrPage{.number = 1, .width = 612, .height = 792, .boxes = boxes, .dpi = 72};
  };
  return engines;
}

// A reader for the tests: every money figure on a line becomes a value named by the
// line's first word, the third line a registration number; one arithmetic check.
DocumentResult test_reader(const Acquired& acquired, const std::string& document_ref) {
  Record record{.index = 0, .page = 1, .values = {}};
  std::optional<Decimal> total;
  std::optional<Decimal> tax;
  for (const Line& line : acquired.lines) {
    for (const MoneyValue& figure : money_values(line.text)) {
      // Needs a line with at least one word, which OCR lines have; lines built with an empty word
      // list would not do. A figure on a line that does not start with "Total" is taken as the
      // tax.
      const std::string name = line.words.front().text == "Total" ? "total" : "gst";
      (name == "total" ? total : tax) = figure.value;
      // The evidence is narrowed to the figure's own text, so the confirmation concerns that
      // figure and not the label beside it. The registration number below uses its whole line
      // instead.
      record.values.push_back(Value{name, figure.value, line.evidence(std::string(strip(figure.match.text())))});
    }
    if (line.index == 2) record.values.push_back(Value{"registration_number", line.text, line.evidence()});
  }
  // With a tax of 5.00 the expected total is 5.00 + 100.00 = 105.00, matching the first pass. If
  // no tax was read, an empty value is handed to the comparison instead of a made-up sum.
  record.checks.push_back(
      compare("test.arithmetic", total, tax ? std::optional(*tax + Decimal::from_text("100.00")) : std::nullopt));
  const DispositionResult decided = disposition(record.checks);
  return DocumentResult{.document_ref = document_ref,
                        .kind = DocumentKind::kInvoice,
                        .disposition = decided.disposition,
                        .reason = decided.reason,
                        .acquisition_mode = acquired.mode,
                        .page_count = acquired.page_count,
                        .records = {record}};
}

// The folder lives exactly as long as the test object: made in the constructor, removed with its
// content in the destructor.
class ReadDocumentTest : public ::testing::Test {
 protected:
  ReadDocumentTest() : folder_(std::filesystem::temp_directory_path() / ("cw-read-" + random_hex(6))) {
    std::filesystem::create_directories(folder_);
  }
  ~ReadDocumentTest() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ReadDocumentTest, UnknownKindsRaiseBeforeTheFileIsTouched) {
  // Names must match exactly: a capital letter or a trailing space is enough to be unknown. The
  // file does not exist, so an attempt to open it first would show up as a different outcome.
  for (const std::string kind : {"receipt", "Invoice", "", "invoice "}) {
    SCOPED_TRACE(kind);
    try {
      read_document(folder_ / "missing.pdf", kind, "doc-1");
      FAIL() << "no error";
    } catch (const InvalidValue& error) {
      EXPECT_STREQ(error.what(), "unknown document kind");
    }
  }
}

TEST_F(ReadDocumentTest, ARefusedFileIsUnreadable) {
  // The file was never created and the reader throws if called, so the expected result can only
  // come from refusing the file before either is needed.
  const DocumentResult result = read_document_with(
      folder_ / "notes.txt", DocumentKind::kInvoice, "doc-2",
      [](const Acquired&, const std::string&) -> DocumentResult { throw Error("the reader must not be asked"); });
  // Compares the whole structure: fields not named here, such as records and findings, must still
  // have their default values.
  EXPECT_EQ(result, (DocumentResult{.document_ref = "doc-2",
                                    .kind = DocumentKind::kInvoice,
                                    .disposition = DocDisposition::kUnreadable,
                                    .reason = "file_type_not_supported",
                                    .acquisition_mode = std::nullopt,
                                    .page_count = 0}));
}

TEST_F(ReadDocumentTest, RegisteredKindsReadTheirOwnDocuments) {
  // A title alone is enough to show which reader was chosen: each one stops at its own missing
  // period, and the reason starts with that reader's prefix.
  const Acquired pd7a{.lines = {Line{1, 0, "PD7A Summary", {}, DocSource::kDocx}},
                      .mode = AcquisitionMode::kDocx,
                      .page_count = 1};
  const DocumentResult read = reader_for(DocumentKind::kPd7a)(pd7a, "doc-5");
  EXPECT_EQ(read.kind, DocumentKind::kPd7a);
  EXPECT_EQ(read.reason, "pd7a.period:period_not_read");
  const DocumentResult stub = reader_for(DocumentKind::kPaystub)(
      Acquired{.lines = {Line{1, 0, "Employee Paystub", {}, DocSource::kDocx}}, .mode = AcquisitionMode::kDocx,
               .page_count = 1},
      "doc-6");
  EXPECT_EQ(stub.kind, DocumentKind::kPaystub);
  EXPECT_EQ(stub.reason, "paystub.period:period_not_read");
  const DocumentResult invoice = reader_for(DocumentKind::kInvoice)(
      Acquired{.lines = {Line{1, 0, "Total 105.00", {}, DocSource::kDocx}}, .mode = AcquisitionMode::kDocx,
               .page_count = 1},
      "doc-7");
  EXPECT_EQ(invoice.kind, DocumentKind::kInvoice);
  EXPECT_EQ(invoice.records.at(0).money("total"), Decimal::from_text("105.00"));
  // The total is read and kept, yet with no other figure to hold it against the invoice has
  // nothing to verify, and the reason says so.
  EXPECT_EQ(invoice.reason, "nothing_printed_to_check");
}

TEST_F(ReadDocumentTest, FiguresAreConfirmedByTheSecondReading) {
  fixture::write_bytes(folder_ / "photo.jpg", "jpeg bytes");
  const DocumentResult agreeing =
      read_document_with(folder_ / "photo.jpg", DocumentKind::kInvoice, "doc-4", test_reader, photo_engines(false));
  EXPECT_EQ(agreeing.disposition, DocDisposition::kPass);
  ASSERT_EQ(agreeing.records.size(), 1u);
  const Record& record = agreeing.records[0];
  ASSERT_EQ(record.values.size(), 3u);
  for (const Value& value : record.values) EXPECT_TRUE(value.evidence.confirmed) << value.name;
  // Agreement between the passes marks the values as confirmed without adding a check, so the
  // reader's own arithmetic check stands alone.
  EXPECT_EQ(record.checks.size(), 1u);

  const DocumentResult disagreeing =
      read_document_with(folder_ / "photo.jpg", DocumentKind::kInvoice, "doc-4", test_reader, photo_engines(true));
  EXPECT_EQ(disagreeing.disposition, DocDisposition::kFailed);
  // The arithmetic still holds on the first pass, 105.00 against 5.00 + 100.00, so the failure
  // comes solely from the second pass reading 106.00.
  EXPECT_EQ(disagreeing.reason, "figures.confirmed:ocr_passes_disagree");
  // The confirmation check is appended after the reader's checks, hence back(). It counts one
  // figure, as the tax and the registration number still agree.
  const DocCheck& added = disagreeing.records[0].checks.back();
  EXPECT_EQ(added.detail, "figures=1");
  // The disputed value is kept as first read and is not replaced by the second pass's 106.00.
  EXPECT_EQ(disagreeing.records[0].values[0].value, ValueData(Decimal::from_text("105.00")));
}

}  // namespace
}  // namespace cw::documents
