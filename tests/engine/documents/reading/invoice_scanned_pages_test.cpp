// A scanned page joined to a text-layer invoice or receipt is read by OCR and judged with
// the document, by the same rules as any later page: the document's own stub, work order,
// delivery slip or tip slip is its own, one document at its total; another supplier's
// receipt is another document, refused as several with a split where it starts, each part
// then read at its own total; a scan of the whole document again stays two documents,
// flagged as possible duplicates. No split comes of a change of route alone, so no cost is
// counted twice. The OCR here reads each scan as it was printed (no engine runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/documents/exports/bills.h"
#include "engine/documents/exports/exclusion.h"
#include "engine/documents/serialize.h"
#include "engine/documents/wire_members.h"
#include "engine/ocr/pdf_pages.h"
#include "tests/engine/documents/reading/invoice_kit.h"
#include "tests/engine/documents/reading/joined_scans.h"

namespace cw::documents {
namespace {

using testing::Layer;

// A restaurant's bill, and the card slip signed at the table with the tip.
const std::vector<std::string> kTrattoriaBill = {
    "Rosa's Trattoria", "1520 Barrington St, Halifax NS", "Check No: 5512", "Date: 2024-05-10 19:42",
    "2 Linguine 52.00", "Tiramisu 12.00", "House wine 25.42", "Subtotal 89.42", "HST 15% 13.41", "Total 102.83"};
const std::vector<std::string> kTrattoriaSlip = {
    "Rosa's Trattoria", "Check No: 5512", "VISA ************4421", "Amount 102.83", "Tip 15.00",
    "Total 117.83", "Approved 01822C", "Signature: J. Morin"};

struct ScanCase {
  const char* what;
  std::vector<std::vector<std::string>> pages;
  std::vector<std::size_t> scans;  // 0-based
  Layer layer;
  const char* disposition;  // "PASS" at `total`, or "FAILED" as several at `split`
  const char* total = nullptr;
  std::vector<int> split = {};
};

std::vector<ScanCase> scan_cases() {
  std::vector<ScanCase> cases;
  for (const Layer layer : {Layer::kNone, Layer::kStamp3, Layer::kStamp4, Layer::kStamp5French, Layer::kTypedNote,
                            Layer::kHeaderAndFooter}) {
    const std::string under = std::string(", under ") + testing::layer_name(layer);
    cases.push_back({named("a text invoice, then another shop's scanned receipt" + under),
                     {testing::kHarbourInvoice, testing::kPizzaReceipt}, {1}, layer, "FAILED", nullptr, {1}});
    cases.push_back({named("a text invoice, then another shop's scanned receipt of the same total" + under),
                     {testing::kHarbourInvoice, testing::kHardwareReceipt}, {1}, layer, "FAILED", nullptr, {1}});
  }
  const std::vector<ScanCase> more = {
      {"a scanned invoice, then a shop's e-mailed receipt",
       {testing::kHarbourInvoice, testing::kCafeReceipt}, {0}, Layer::kNone, "FAILED", nullptr, {1}},
      {"a scanned receipt between two pages of text",
       {testing::kHarbourInvoice, testing::kPizzaReceipt, testing::kCafeReceipt}, {1}, Layer::kNone, "FAILED",
       nullptr, {1, 2}},
      {"a text invoice, then the scan of its own stub",
       {testing::kHarbourInvoice, testing::kHarbourStub}, {1}, Layer::kNone, "PASS", "105.00"},
      {"a text invoice, then the scan of its own stub under a four-line stamp",
       {testing::kHarbourInvoice, testing::kHarbourStub}, {1}, Layer::kStamp4, "PASS", "105.00"},
      {"a text invoice, then the scan of its signed work order",
       {testing::kHarbourInvoice, testing::kHarbourWorkOrder}, {1}, Layer::kNone, "PASS", "105.00"},
      {"a text invoice, then the scan of its signed delivery slip",
       {testing::kHarbourInvoice, testing::kHarbourDelivery}, {1}, Layer::kStamp4, "PASS", "105.00"},
      {"a restaurant's bill, then the scan of its own signed tip slip",
       {kTrattoriaBill, kTrattoriaSlip}, {1}, Layer::kNone, "PASS", "117.83"},
      {"a text invoice, then a scan of the invoice itself",
       {testing::kHarbourInvoice, testing::kHarbourInvoice}, {1}, Layer::kStamp4, "FAILED", nullptr, {1}},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

// Shapes the reading of what follows a close does not yet read as they are, each refused
// safely as several (never a pass), with why. Each reads so with its pages all in text too.
const KnownLimits kLimits = {
    // The slip's total with the tip is a total of its own once the bill closed: no sum of the
    // document's own settles a tip and a second total together on a later page.
};

bool limited(const ScanCase& c) { return kLimits.contains(c.what); }

class InvoiceScannedPages : public InvoiceKit {
 protected:
  static fixture::Document printed_lines_of(const std::vector<std::vector<std::string>>& pages) {
    return fixture::printed_lines(pages);
  }
  std::filesystem::path write(const std::string& bytes) {
    const std::filesystem::path path = folder_ / ("joined-" + std::to_string(++files_) + ".pdf");
    fixture::write_bytes(path, bytes);
    return path;
  }
  DocumentResult read_scanned(const std::filesystem::path& path, const fixture::Document& printed,
                              const ReadOptions& options = {}) {
    return read_document(path, "invoice", "doc-" + std::to_string(++files_), options, testing::printed_ocr(printed));
  }
};

TEST_F(InvoiceScannedPages, AScannedPageIsJudgedWithItsDocument) {
  std::size_t limits = 0;
  for (const ScanCase& c : scan_cases()) {
    SCOPED_TRACE(c.what);
    const fixture::Document printed = testing::shown_under(c.pages, c.scans, c.layer);
    const DocumentResult result = read_scanned(write(testing::joined_under(c.pages, c.scans, c.layer)), printed);
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
    std::vector<int> scanned;
    for (const std::size_t index : c.scans) scanned.push_back(static_cast<int>(index) + 1);
    EXPECT_EQ(result.scanned_pages, scanned);
    // The wire names them beside a split, where they are said.
    const Json wire = to_wire({result}, {}, "")["documents"][0];
    EXPECT_EQ(wire.contains("scanned_pages"), !result.split_after.empty());
    // Judged as the same pages all in text are: no split of its own at a change of route.
    const DocumentResult text = read(printed_lines_of(c.pages));
    EXPECT_EQ(result.disposition, text.disposition) << told(result) << " / in text: " << told(text);
    EXPECT_EQ(result.reason, text.reason);
    EXPECT_EQ(result.split_after, text.split_after);
    EXPECT_EQ(result.foreign_line.has_value(), text.foreign_line.has_value());
    if (limited(c)) {
      ++limits;
      EXPECT_EQ(result.reason, kSeveralDocuments) << told(result);
      continue;
    }
    EXPECT_EQ(to_name(result.disposition), c.disposition) << told(result);
    EXPECT_EQ(result.split_after, c.split) << told(result);
    if (c.total) {
      EXPECT_EQ(result.records.at(0).money("total"), Decimal::from_text(c.total)) << told(result);
    } else {
      EXPECT_EQ(result.reason, kSeveralDocuments) << told(result);
    }
  }
  EXPECT_EQ(limits, kLimits.size()) << "a known limit names no case of the table";
}

// Each part of a split file read by itself, the scanned ones by OCR, at its own total; the
// month's bills over every file hold each cost once, the scan of an invoice's own pages never
// a bill of its own, and a scan of the whole invoice again flagged as a possible duplicate and
// left out by a person.
TEST_F(InvoiceScannedPages, TheMonthsBillsHoldEachCostOnce) {
  std::string iif;
  std::size_t pairs = 0;
  for (const ScanCase& c : scan_cases()) {
    if (limited(c)) continue;  // refused as several until its slip is read as its own
    SCOPED_TRACE(c.what);
    const fixture::Document printed = testing::shown_under(c.pages, c.scans, c.layer);
    const std::filesystem::path whole = write(testing::joined_under(c.pages, c.scans, c.layer));
    const DocumentResult result = read_scanned(whole, printed);
    std::vector<DocumentResult> results;
    if (result.split_after.empty()) {
      results.push_back(result);
    } else {
      std::vector<std::vector<int>> groups;
      std::vector<std::filesystem::path> outs;
      int first = 0;
      std::vector<int> ends = result.split_after;
      ends.push_back(static_cast<int>(c.pages.size()));
      for (const int end : ends) {
        groups.emplace_back();
        for (int page = first; page < end; ++page) groups.back().push_back(page);
        outs.push_back(folder_ / ("part-" + std::to_string(++files_) + ".pdf"));
        first = end;
      }
      split_pdf(whole, groups, outs);
      for (std::size_t at = 0; at < groups.size(); ++at) {
        fixture::Document part;
        for (const int page : groups[at]) part.pages.push_back(printed.pages.at(static_cast<std::size_t>(page)));
        const DocumentResult read = read_scanned(outs[at], part);
        EXPECT_EQ(to_name(read.disposition), "PASS") << "part " << at + 1 << " " << told(read);
        EXPECT_TRUE(read.split_after.empty());
        results.push_back(read);
      }
    }
    Json wire = to_wire(results, {}, "");
    BillCodes codes;
    for (const DocumentResult& read : results) {
      codes.emplace(read.document_ref, BillCoding{.vendor = "Supplier", .expense_account = "Supplies",
                                                  .tax_account = "GST/HST Receivable"});
    }
    // A scan of the whole invoice again is flagged with its text, and a person leaves the
    // scan out; a shop's receipt of the same total is flagged too, and kept.
    if (c.pages.back() == c.pages.front()) {
      ++pairs;
      ASSERT_EQ(results.size(), 2u);
      EXPECT_TRUE(duplicate_flagged(wire["documents"][0]));
      EXPECT_TRUE(duplicate_flagged(wire["documents"][1]));
      wire = without(wire, {results[1].document_ref});
    }
    iif += bills_iif(wire, codes);
  }
  EXPECT_EQ(pairs, 1u);
  const auto bills = [&iif](const std::string& amount) {
    std::size_t count = 0;
    const std::string row = "\nTRNS\tBILL\t";
    for (std::size_t at = iif.find(row); at != std::string::npos; at = iif.find(row, at + 1)) {
      const std::size_t end = iif.find('\n', at + 1);
      if (iif.substr(at, end - at).find("\t" + amount + "\t") != std::string::npos) ++count;
    }
    return count;
  };
  std::size_t invoices = 0;
  std::size_t same_total_receipts = 0;
  std::size_t others = 0;
  for (const ScanCase& c : scan_cases()) {
    if (limited(c)) continue;
    for (const std::vector<std::string>& page : c.pages) {
      if (page == testing::kHarbourInvoice) ++invoices;
      if (page == testing::kHardwareReceipt) ++same_total_receipts;
      if (page == testing::kPizzaReceipt || page == testing::kCafeReceipt) ++others;
    }
  }
  EXPECT_EQ(bills("-105.00"), invoices - pairs + same_total_receipts) << "each invoice once, and each receipt";
  EXPECT_EQ(bills("-31.50"), others);
  // The restaurant's bill at what its card was charged, the tip among its parts.
  EXPECT_EQ(bills("-117.83"), 1u);
  EXPECT_NE(iif.find("SPL\tBILL\t05/10/2024\tSupplies\tSupplier\t15.00\t"), std::string::npos) << iif;
}

// A file of text pages only names no scanned page.
TEST_F(InvoiceScannedPages, AFileOnOneRouteNamesNoScannedPage) {
  const DocumentResult text = read(printed({testing::kHarbourInvoice}));
  EXPECT_EQ(to_name(text.disposition), "PASS") << told(text);
  EXPECT_TRUE(text.scanned_pages.empty());
  EXPECT_FALSE(to_wire({text}, {}, "")["documents"][0].contains("scanned_pages"));
}

}  // namespace
}  // namespace cw::documents
