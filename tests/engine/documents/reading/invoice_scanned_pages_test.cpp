// A scanned page joined to a text-layer invoice or receipt, which the text layer does
// not hold: the file is never read as the text pages' document alone. It is refused as
// several, split where the text layer starts or stops, and names the scanned pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/documents/serialize.h"
#include "tests/engine/documents/reading/invoice_kit.h"
#include "tests/engine/documents/reading/joined_scans.h"

namespace cw::documents {
namespace {

class InvoiceScannedPages : public InvoiceKit {
 protected:
  DocumentResult read_bytes(const std::string& bytes) {
    const std::filesystem::path path = folder_ / ("joined-" + std::to_string(++files_) + ".pdf");
    fixture::write_bytes(path, bytes);
    return read_document(path, "invoice", "doc-" + std::to_string(files_));
  }
};

TEST_F(InvoiceScannedPages, AFileOfTextAndScannedPagesIsSeveral) {
  for (const testing::JoinedCase& c : testing::joined_cases()) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read_bytes(c.bytes);
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
    EXPECT_EQ(to_name(result.disposition), "FAILED") << told(result);
    EXPECT_EQ(result.reason, kSeveralDocuments) << told(result);
    EXPECT_EQ(result.split_after, c.split) << told(result);
    EXPECT_EQ(result.scanned_pages, c.scanned);
    EXPECT_EQ(result.records.at(0).get("total"), nullptr);
    EXPECT_FALSE(result.foreign_line.has_value()) << "no answer makes a scan text";
    const Json wire = to_wire({result}, {}, "")["documents"][0];
    EXPECT_EQ(wire["scanned_pages"], Json(c.scanned));
    EXPECT_EQ(wire["split_suggestions"], Json(c.split));
  }
}

// Told that the pages are one document, the reading still cannot read a scan from the
// text layer.
TEST_F(InvoiceScannedPages, AnAnswerThatThePagesAreOneLeavesItSeveral) {
  const testing::JoinedCase c = testing::joined_cases().front();
  const std::filesystem::path path = folder_ / "answered.pdf";
  fixture::write_bytes(path, c.bytes);
  const DocumentResult result =
      read_document(path, "invoice", "doc-answered", ReadOptions{.pages_tied = true, .one_document = true});
  EXPECT_EQ(result.reason, kSeveralDocuments) << told(result);
  EXPECT_EQ(result.split_after, c.split);
}

// A file of text pages only, or of scans only, names no scanned page.
TEST_F(InvoiceScannedPages, AFileOnOneRouteNamesNoScannedPage) {
  const DocumentResult text = read(printed({testing::kHarbourInvoice}));
  EXPECT_EQ(to_name(text.disposition), "PASS") << told(text);
  EXPECT_TRUE(text.scanned_pages.empty());
  EXPECT_FALSE(to_wire({text}, {}, "")["documents"][0].contains("scanned_pages"));
}

}  // namespace
}  // namespace cw::documents
