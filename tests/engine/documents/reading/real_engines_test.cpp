#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/documents/reading/acquire_file.h"
#include "engine/documents/reading/read_document.h"
#include "engine/documents/text.h"
#include "engine/ocr/pdf_pages.h"
#include "tests/engine/documents/reading/invoice_fixture.h"
#include "tests/engine/documents/reading/joined_scans.h"
#include "tests/support/fixture_cra.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_payroll.h"
#include "tests/support/fixture_photo.h"
#include "tests/support/fixture_subcontract.h"

namespace cw::documents {
namespace {

// Every money figure of the lines, by value.
std::vector<std::string> figures(const Acquired& acquired) {
  std::vector<std::string> out;
  for (const Line& line : acquired.lines) {
    for (const MoneyValue& figure : money_values(line.text)) out.push_back(figure.value.to_string());
  }
  return out;
}

bool holds(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The first OCR engine and the confirmation, as installed.
class DocumentRealEngineTest : public ::testing::Test {
 protected:
  DocumentRealEngineTest() : folder_(std::filesystem::temp_directory_path() / ("cw-real-" + random_hex(6))) {
    std::filesystem::create_directories(folder_);
  }
  ~DocumentRealEngineTest() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path file(const std::string& name, const std::string& bytes) {
    fixture::write_bytes(folder_ / name, bytes);
    return folder_ / name;
  }
  std::filesystem::path folder_;
};

TEST_F(DocumentRealEngineTest, ADegradedScanIsReadTwice) {
  fixture::ScanOptions scan;
  scan.dpi = 200;
  const Acquired acquired =
      acquire(file("scan.pdf", fixture::to_scan_pdf(fixture::to_pdf(testing::invoice()), scan)), "doc-1");
  EXPECT_EQ(acquired.mode, AcquisitionMode::kOcr);
  EXPECT_EQ(acquired.page_count, 2);
  ASSERT_TRUE(acquired.second);
  EXPECT_EQ(acquired.second->pages.size(), 2u);
  const std::vector<std::string> found = figures(acquired);
  EXPECT_TRUE(holds(found, "1234.56")) << acquired.text();
  EXPECT_TRUE(holds(found, "1222.56")) << acquired.text();
}

TEST_F(DocumentRealEngineTest, APhotoStoredTurnedWithItsOrientationTag) {
  fixture::PhotoOptions photo;
  photo.exif_orientation = 6;
  const Acquired acquired =
      acquire(file("receipt.jpeg", fixture::to_photo(fixture::to_pdf(testing::invoice()), photo)), "doc-2");
  EXPECT_EQ(acquired.mode, AcquisitionMode::kOcr);
  EXPECT_EQ(acquired.page_count, 1);
  ASSERT_TRUE(acquired.second);
  const std::vector<std::string> found = figures(acquired);
  EXPECT_TRUE(holds(found, "1234.56")) << acquired.text();
  EXPECT_TRUE(holds(found, "1222.56")) << acquired.text();
}

TEST_F(DocumentRealEngineTest, AnEmbeddedMapOnlyOcrCanVouchForIsConfirmed) {
  const std::string pdf =
      testing::without_named_encoding(fixture::to_pdf(testing::invoice(), fixture::FontMode::kEmbeddedAgreeing));
  const Acquired acquired = acquire(file("mapped.pdf", pdf), "doc-3");
  EXPECT_EQ(acquired.mode, AcquisitionMode::kTextLayerOcrConfirmed);
  EXPECT_FALSE(acquired.second);
  EXPECT_TRUE(holds(figures(acquired), "1234.56"));
}

// A payroll run whose fonts' only account of the codes is their embedded map: OCR
// vouches for the layer and the run is read from it.
TEST_F(DocumentRealEngineTest, APaystubRunOnAnEmbeddedMapIsConfirmedAndPasses) {
  const std::string pdf = testing::without_named_encoding(
      fixture::to_pdf(fixture::paystub_run(fixture::payroll_ledger()), fixture::FontMode::kEmbeddedAgreeing));
  const DocumentResult result = read_document(file("stubs.pdf", pdf), "paystub", "doc-4");
  EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayerOcrConfirmed);
  EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
  EXPECT_EQ(result.records.size(), fixture::payroll_ledger().employees.size());
}

// Payroll documents scanned at 200 dpi as an office scanner degrades them: read from
// their pixels, a PASS or a refusal naming what stopped it, never an error.
TEST_F(DocumentRealEngineTest, PayrollScansPassOrNameWhatStoppedThem) {
  const fixture::PayrollLedger ledger = fixture::payroll_ledger();
  const struct Case {
    const char* kind;
    fixture::Document document;
  } cases[] = {{"paystub", fixture::paystub_run(ledger)}, {"pd7a", fixture::pd7a_summary(ledger)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string scan = fixture::to_scan_pdf(fixture::to_pdf(c.document), fixture::ScanOptions{.dpi = 200});
    const DocumentResult result = read_document(file(std::string(c.kind) + "-scan.pdf", scan), c.kind, "doc-5");
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kOcr);
    EXPECT_NE(result.disposition, DocDisposition::kUnreadable) << result.reason.value_or("");
    EXPECT_NE(result.disposition, DocDisposition::kNotThisKind) << result.reason.value_or("");
    if (result.disposition != DocDisposition::kPass) {
      EXPECT_TRUE(result.reason.has_value() || !result.findings.empty());
    }
    RecordProperty(std::string(c.kind) + "_disposition", static_cast<int>(result.disposition));
  }
}

// The kit's invoice in fonts whose only account of the codes is their embedded map:
// OCR vouches for an agreeing map and the invoice passes from its layer; a map that
// swaps digits is refused and the page read by OCR, never with the swapped figures.
TEST_F(DocumentRealEngineTest, AnInvoiceOnAnEmbeddedMap) {
  const fixture::Document invoice = fixture::invoice(fixture::invoice_ledger());
  const DocumentResult agreeing = read_document(
      file("agreeing.pdf",
           testing::without_named_encoding(fixture::to_pdf(invoice, fixture::FontMode::kEmbeddedAgreeing))),
      "invoice", "doc-6");
  EXPECT_EQ(agreeing.acquisition_mode, AcquisitionMode::kTextLayerOcrConfirmed);
  EXPECT_EQ(agreeing.disposition, DocDisposition::kPass) << agreeing.reason.value_or("");

  const DocumentResult conflicting = read_document(
      file("conflicting.pdf", fixture::to_pdf(invoice, fixture::FontMode::kEmbeddedConflicting)), "invoice", "doc-7");
  EXPECT_EQ(conflicting.acquisition_mode, AcquisitionMode::kOcr);
  ASSERT_FALSE(conflicting.findings.empty());
  EXPECT_EQ(conflicting.findings.front(), "text_layer_blocked_read_by_ocr");
  EXPECT_EQ(conflicting.findings.back(), "read_by_ocr");
  EXPECT_NE(conflicting.disposition, DocDisposition::kUnreadable);
  // The map's digits: 1 and 7, 3 and 8 swapped.
  for (const Value& value : conflicting.records.at(0).values) {
    if (!value.is_money()) continue;
    const Decimal figure = std::get<Decimal>(value.value);
    EXPECT_NE(figure, Decimal::from_text("7041.69")) << value.name;
    EXPECT_NE(figure, Decimal::from_text("991.30")) << value.name;
    EXPECT_NE(figure, Decimal::from_text("49.39")) << value.name;
  }
  if (const std::optional<Decimal> total = conflicting.records.at(0).money("total")) {
    EXPECT_EQ(*total, Decimal::from_text("1047.69"));
  }
  RecordProperty("conflicting_disposition", std::string(to_name(conflicting.disposition)));
}

// The invoice scanned at 200 dpi as an office scanner degrades it, and the till receipt
// photographed by a phone: a PASS or the findings that stopped it, never an error.
TEST_F(DocumentRealEngineTest, AScannedInvoiceAndAPhotographedReceipt) {
  const struct Case {
    const char* what;
    std::string name;
    std::string bytes;
  } cases[] = {
      {"invoice scan", "invoice-scan.pdf",
       fixture::to_scan_pdf(fixture::to_pdf(fixture::invoice(fixture::invoice_ledger())),
                            fixture::ScanOptions{.dpi = 200})},
      {"receipt photo", "receipt.jpg", fixture::to_photo(fixture::to_pdf(fixture::receipt()))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read_document(file(c.name, c.bytes), "invoice", "doc-8");
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kOcr);
    EXPECT_NE(result.disposition, DocDisposition::kUnreadable) << result.reason.value_or("");
    ASSERT_FALSE(result.findings.empty());
    EXPECT_EQ(result.findings.back(), "read_by_ocr");
    if (result.disposition != DocDisposition::kPass) {
      EXPECT_TRUE(result.reason.has_value());
    } else {
      EXPECT_TRUE(result.records.at(0).money("total").has_value());
    }
    RecordProperty(std::string(c.what), std::string(to_name(result.disposition)) + " " + result.reason.value_or(""));
  }
}

// Sub-contract stubs scanned at 200 dpi: a PASS, or the findings that stopped them,
// never an error. Their figures bind only where the recogniser boxes each on its own.
TEST_F(DocumentRealEngineTest, SubcontractStubScansPassOrNameWhatStoppedThem) {
  const std::string scan = fixture::to_scan_pdf(
      fixture::to_pdf(fixture::subcontract_stubs(fixture::subcontract_ledger())), fixture::ScanOptions{.dpi = 200});
  const DocumentResult result = read_document(file("stubs-scan.pdf", scan), "subcontract", "doc-6");
  EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kOcr);
  EXPECT_NE(result.disposition, DocDisposition::kUnreadable) << result.reason.value_or("");
  EXPECT_NE(result.disposition, DocDisposition::kNotThisKind) << result.reason.value_or("");
  if (result.disposition != DocDisposition::kPass) EXPECT_TRUE(result.reason.has_value());
  RecordProperty("subcontract_reason", result.reason.value_or("PASS"));
}

// Two invoices of one supplier printing one number and one total, bound and scanned at
// 200 dpi: the second's items after the first's total are another document's, so the
// scan is never one invoice. The kit's invoice carried over two pages with nothing
// repeated on the second is one, or names what its reading could not settle.
TEST_F(DocumentRealEngineTest, ScannedPagesEndAnInvoicesMoneyAtItsTotal) {
  fixture::InvoiceLedger again = fixture::invoice_ledger();
  again.sections[0].items = {{"Pressure treated posts 4x4", 40, "18.75"},
                             {"Joist hangers box of 50", 12, "9.40"},
                             {"Delivery to site", 3, "45.00"}};
  ASSERT_EQ(fixture::invoice_figures(again).total, fixture::invoice_figures(fixture::invoice_ledger()).total);
  const std::string bound = fixture::to_scan_pdf(
      fixture::to_pdf(fixture::bound({fixture::invoice(fixture::invoice_ledger()), fixture::invoice(again)})),
      fixture::ScanOptions{.dpi = 200});
  const DocumentResult two = read_document(file("bound-scan.pdf", bound), "invoice", "doc-9");
  EXPECT_EQ(two.acquisition_mode, AcquisitionMode::kOcr);
  EXPECT_EQ(two.disposition, DocDisposition::kFailed) << two.reason.value_or("");
  EXPECT_EQ(two.records.at(0).get("total"), nullptr);

  const std::string carried = fixture::to_scan_pdf(
      fixture::to_pdf(fixture::printed_lines({{"Harbour Plumbing", "Invoice No: 1001", "Invoice Date: 2024-05-10",
                                               "Kitchen rough-in 60.00", "Thank you for your business."},
                                              {"Bathroom rough-in 40.00", "Subtotal 100.00", "GST 5.00",
                                               "Total 105.00", "Thank you for your business."}})),
      fixture::ScanOptions{.dpi = 200});
  const DocumentResult one = read_document(file("carried-scan.pdf", carried), "invoice", "doc-10");
  EXPECT_EQ(one.acquisition_mode, AcquisitionMode::kOcr);
  EXPECT_NE(one.reason, "invoice.total:multi_document_input");
  EXPECT_NE(one.disposition, DocDisposition::kUnreadable) << one.reason.value_or("");
  RecordProperty("carried_over", std::string(to_name(one.disposition)) + " " + one.reason.value_or(""));
}

// An invoice closing under a label that binds no total, then another invoice's totals
// block on the next page, scanned at 200 dpi: one totals block a document, so the scan
// is refused as several and never passes at the second's total.
TEST_F(DocumentRealEngineTest, AScannedSecondTotalsBlockIsAnotherDocument) {
  const std::string scan = fixture::to_scan_pdf(
      fixture::to_pdf(fixture::printed_lines(
          {{"Harbour Plumbing", "Invoice No: 1001", "Invoice Date: 2024-05-10", "Service call 100.00",
            "Subtotal 100.00", "GST 5.00", "Amount Payable 105.00", "Thank you for your business."},
           {"Harbour Plumbing", "Subtotal 76.19", "GST 3.81", "Total 80.00", "Thank you for your business."}})),
      fixture::ScanOptions{.dpi = 200});
  const DocumentResult result = read_document(file("blocks-scan.pdf", scan), "invoice", "doc-11");
  EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kOcr);
  EXPECT_EQ(result.disposition, DocDisposition::kFailed) << result.reason.value_or("");
  EXPECT_EQ(result.reason, "invoice.total:multi_document_input");
  EXPECT_EQ(result.split_after, std::vector<int>{1});
}

// Another business printing only the first's total again, below it and heading the next
// page, scanned at 200 dpi: the scan is never one invoice.
TEST_F(DocumentRealEngineTest, AScannedEchoUnderAnotherBusinessIsAnotherDocument) {
  const std::vector<std::string> invoice = {"Harbour Plumbing", "INVOICE", "Invoice No: 1001", "Date: 2024-05-10",
                                            "Service call 100.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"};
  std::vector<std::string> below = invoice;
  below.insert(below.end(), {"Marco's Pizza", "Date: 2024-05-17", "Total 105.00"});
  std::vector<std::string> first = invoice;
  first.push_back("Page 1 of 2");
  for (const auto& [name, pages] : std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>>{
           {"below-scan.pdf", {below}},
           {"next-page-scan.pdf", {first, {"Garage Tremblay et fils", "Total 105.00", "Page 2 of 2"}}}}) {
    SCOPED_TRACE(name);
    const std::string scan =
        fixture::to_scan_pdf(fixture::to_pdf(fixture::printed_lines(pages)), fixture::ScanOptions{.dpi = 200});
    const DocumentResult result = read_document(file(name, scan), "invoice", "doc-12");
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kOcr);
    EXPECT_EQ(result.disposition, DocDisposition::kFailed) << result.reason.value_or("");
    EXPECT_EQ(result.records.at(0).get("total"), nullptr) << result.reason.value_or("");
  }
}

// A printout scanned at 200 dpi still never passes, and names what it could not read.
TEST_F(DocumentRealEngineTest, CraPrintoutScansEndFailedWithTheirFindings) {
  for (fixture::CraForm form : {fixture::CraForm::kGstHst, fixture::CraForm::kPayroll}) {
    SCOPED_TRACE(static_cast<int>(form));
    const std::string scan = fixture::to_scan_pdf(
        fixture::to_pdf(fixture::cra_transactions(fixture::cra_printout(form))), fixture::ScanOptions{.dpi = 200});
    const DocumentResult result = read_document(file("printout-scan.pdf", scan), "cra", "doc-7");
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kOcr);
    EXPECT_EQ(result.disposition, DocDisposition::kFailed) << result.reason.value_or("");
    EXPECT_EQ(result.reason, "cra.controls:no_printed_total");
    std::string findings;
    for (const std::string& finding : result.findings) findings += finding + " ";
    RecordProperty("cra_rows_" + std::to_string(static_cast<int>(form)), result.meta.at("rows"));
    RecordProperty("cra_findings_" + std::to_string(static_cast<int>(form)), findings);
  }
}

// A text-layer file with scans joined to it, under a scanner's four-line stamp: the scans
// are read by OCR with the text pages. Another shop's receipt is refused as several, then
// split where it starts, each part read on its own route at its own total; the invoice's
// own stub is its own, one document at its total; a file wholly of stamped scans is read
// by OCR whole.
TEST_F(DocumentRealEngineTest, ScannedPagesAreReadByOcrWithTheirDocument) {
  using testing::Layer;
  {
    SCOPED_TRACE("another shop's receipt");
    const std::filesystem::path whole =
        file("joined.pdf", testing::joined_under({testing::kHarbourInvoice, testing::kPizzaReceipt}, {1},
                                                 Layer::kStamp4));
    const DocumentResult refused = read_document(whole, "invoice", "doc-joined");
    EXPECT_EQ(refused.acquisition_mode, AcquisitionMode::kTextLayer);
    EXPECT_EQ(refused.scanned_pages, std::vector<int>{2});
    EXPECT_EQ(refused.reason, "invoice.total:multi_document_input");
    EXPECT_EQ(refused.split_after, std::vector<int>{1});
    const std::vector<std::filesystem::path> outs = {folder_ / "part1.pdf", folder_ / "part2.pdf"};
    split_pdf(whole, {{0}, {1}}, outs);
    const struct {
      AcquisitionMode mode;
      const char* total;
    } parts[] = {{AcquisitionMode::kTextLayer, "105.00"}, {AcquisitionMode::kOcr, "31.50"}};
    for (std::size_t at = 0; at < outs.size(); ++at) {
      SCOPED_TRACE("part " + std::to_string(at + 1));
      const DocumentResult part = read_document(outs[at], "invoice", "doc-part");
      EXPECT_EQ(part.acquisition_mode, parts[at].mode);
      EXPECT_EQ(to_name(part.disposition), "PASS") << part.reason.value_or("");
      ASSERT_FALSE(part.records.empty());
      EXPECT_EQ(part.records.at(0).money("total"), Decimal::from_text(parts[at].total));
    }
  }
  {
    SCOPED_TRACE("the invoice's own stub");
    const DocumentResult own = read_document(
        file("stub.pdf", testing::joined_under({testing::kHarbourInvoice, testing::kHarbourStub}, {1}, Layer::kStamp4)),
        "invoice", "doc-stub");
    EXPECT_EQ(own.acquisition_mode, AcquisitionMode::kTextLayer);
    EXPECT_EQ(own.scanned_pages, std::vector<int>{2});
    EXPECT_EQ(to_name(own.disposition), "PASS") << own.reason.value_or("");
    EXPECT_TRUE(own.split_after.empty());
    EXPECT_EQ(own.records.at(0).money("total"), Decimal::from_text("105.00"));
  }
  {
    SCOPED_TRACE("another shop's receipt photo pasted into a corner of the invoice");
    const std::string bytes =
        fixture::to_pdf_over(fixture::printed_lines({testing::kHarbourInvoice}), fixture::FontMode::kBase14, {},
                             {fixture::PastedPicture{0, {400, 40, 580, 274}, testing::receipt_photo(testing::kPizzaReceipt)}});
    const DocumentResult pasted = read_document(file("pasted.pdf", bytes), "invoice", "doc-pasted");
    EXPECT_EQ(pasted.acquisition_mode, AcquisitionMode::kTextLayer);
    EXPECT_NE(to_name(pasted.disposition), "PASS") << pasted.reason.value_or("");
    EXPECT_NE(to_name(pasted.disposition), "NO_CONTROLS") << pasted.reason.value_or("");
  }
  SCOPED_TRACE("every page a stamped scan");
  const DocumentResult scan = read_document(
      file("scan.pdf", testing::joined_under({testing::kHarbourInvoice, testing::kHarbourStub}, {0, 1}, Layer::kStamp4)),
      "invoice", "doc-scan");
  EXPECT_EQ(scan.acquisition_mode, AcquisitionMode::kOcr);
  EXPECT_NE(scan.reason, "invoice.total:total_not_found");
  ASSERT_FALSE(scan.records.empty());
  EXPECT_EQ(scan.records.at(0).money("total"), Decimal::from_text("105.00")) << scan.reason.value_or("");
}

}  // namespace
}  // namespace cw::documents
