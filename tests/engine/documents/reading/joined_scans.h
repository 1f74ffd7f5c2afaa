#pragma once
// Files a bookkeeper or a client joins from an e-mailed PDF and a scan: text-layer pages
// and pages an office scanner made, under whatever the scanner, a person or a document
// system printed on them, and an OCR that reads a scanned page as it was printed, so the
// joining and judging of its lines is shown without an engine.
#include <map>
#include <string>
#include <vector>

#include "engine/documents/reading/acquire_file.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/fixture_raster.h"

namespace cw::documents::testing {

inline const std::vector<std::string> kHarbourInvoice = {
    "Harbour Plumbing", "INVOICE",  "Invoice No: 1001", "Invoice Date: 2024-05-10", "Service call 100.00",
    "Subtotal 100.00",  "GST 5.00", "Total 105.00",     "Thank you for your business."};
// Another shop's receipt, its own total.
inline const std::vector<std::string> kPizzaReceipt = {"Marco's Pizza",     "Receipt No: 4471", "Date: 2024-05-17",
                                                       "Large pizza 30.00", "Subtotal 30.00",   "GST 1.50",
                                                       "Total 31.50",       "Thank you!"};
// Another shop's receipt at the invoice's total.
inline const std::vector<std::string> kHardwareReceipt = {
    "Bridgeway Hardware", "Receipt No: 20931", "Date: 2024-05-14", "Drop cloth 100.00",
    "Subtotal 100.00",    "GST 5.00",          "Total 105.00",     "Thank you for shopping with us."};
// A shop's e-mailed receipt.
inline const std::vector<std::string> kCafeReceipt = {
    "Bean There Cafe",      "1122 Commercial Dr, Vancouver BC", "Receipt No: 1042", "Date: 2024-05-10 08:12",
    "Catering tray 30.00",  "Subtotal 30.00",                   "GST 1.50",         "Total 31.50",
    "Thank you for your order."};
// The invoice's own stub, returned with the payment.
inline const std::vector<std::string> kHarbourStub = {"Harbour Plumbing", "REMITTANCE STUB",
                                                      "Please detach and return with your payment",
                                                      "Invoice No: 1001", "Amount Due 105.00"};
// The invoice's own work order, signed on the job.
inline const std::vector<std::string> kHarbourWorkOrder = {
    "Harbour Plumbing", "WORK ORDER", "Invoice No: 1001", "Service call, kitchen sink drain",
    "Work completed 2024-05-10", "Customer signature: J. Morin"};
// The invoice's own delivery slip, signed on receipt.
inline const std::vector<std::string> kHarbourDelivery = {"Harbour Plumbing", "DELIVERY SLIP", "Invoice No: 1001",
                                                          "1 P-trap kit, 1 1/2 in.", "Received by: J. Morin",
                                                          "Delivered 2024-05-10"};

// One part of a file once it is split: its pages, the route it is read on, its total.
struct JoinedPart {
  std::vector<int> pages;  // 0-based, as a split takes them
  AcquisitionMode mode;
  const char* total;
  const char* disposition = "PASS";
};

struct JoinedCase {
  const char* what;
  std::string bytes;
  std::vector<int> split;
  std::vector<int> scanned;
  std::vector<JoinedPart> parts;
};

inline std::string joined(const std::vector<std::vector<std::string>>& pages, const std::vector<std::size_t>& scans,
                          const std::vector<std::string>& stamp = {}) {
  return fixture::joined_with_scans(fixture::printed_lines(pages), scans, fixture::office_scanner(), stamp);
}

// Lines printed small from `top` down, as a stamp, a typed note or a system's header prints them.
inline void printed_small(fixture::Page& page, const std::vector<std::string>& lines, double x, double top) {
  for (const std::string& line : lines) {
    fixture::phrase(page, line, x, top, 7.0);
    top -= 9.0;
  }
}

// What the text layer of a scanned page prints beside the scan's own words.
enum class Layer { kNone, kStamp3, kStamp4, kStamp5French, kTypedNote, kHeaderAndFooter };

inline const char* layer_name(Layer layer) {
  switch (layer) {
    case Layer::kNone: return "no layer";
    case Layer::kStamp3: return "a three-line stamp";
    case Layer::kStamp4: return "a four-line stamp";
    case Layer::kStamp5French: return "a five-line stamp in French";
    case Layer::kTypedNote: return "a typed note";
    case Layer::kHeaderAndFooter: return "a system's header and footer";
  }
  return "";
}

inline fixture::Page layer_page(Layer layer, int number) {
  fixture::Page page;
  const std::string mark = "Page " + std::to_string(number);
  switch (layer) {
    case Layer::kNone: break;
    case Layer::kStamp3: printed_small(page, {"Scanned by Westbrook office", "2024-05-12 09:14", mark}, 24, 776); break;
    case Layer::kStamp4:
      printed_small(page, {"Scanned by KM-C308 scanner", "Westbrook office - accounts payable", "2024-05-12 09:14", mark},
                    24, 776);
      break;
    case Layer::kStamp5French:
      printed_small(page, {"Numérisé par KM-C308", "Bureau Westbrook - comptes fournisseurs", "Le 2024-05-12 à 09:14",
                           "Lot 118", mark},
                    24, 776);
      break;
    case Layer::kTypedNote: printed_small(page, {"PAID", "2024-05-12", "Cheque 1442", "Entered by JM"}, 420, 700); break;
    case Layer::kHeaderAndFooter:
      printed_small(page, {"DocuFile Archive - Westbrook Renovations Ltd.", "Document 2024-0518 - Accounts payable"}, 24,
                    776);
      printed_small(page, {"Filed 2024-05-18 by JM", mark + " of 2"}, 24, 30);
      break;
  }
  return page;
}

// The pages printed, those `scans` names (0-based) scanned, each under `layer`.
inline std::string joined_under(const std::vector<std::vector<std::string>>& pages, const std::vector<std::size_t>& scans,
                                Layer layer) {
  const fixture::Document printed = fixture::printed_lines(pages);
  const std::vector<fixture::PagePicture> pictures = fixture::scanned_pages(fixture::to_pdf(printed),
                                                                            fixture::office_scanner());
  fixture::Document joined = printed;
  std::vector<fixture::PagePicture> backgrounds(printed.pages.size());
  for (const std::size_t index : scans) {
    joined.pages[index] = layer_page(layer, static_cast<int>(index) + 1);
    backgrounds[index] = pictures[index];
  }
  return fixture::to_pdf_over(joined, fixture::FontMode::kBase14, backgrounds);
}

// A receipt as a small sheet, scanned as an office scanner scans it: a photo to paste.
inline fixture::PagePicture receipt_photo(const std::vector<std::string>& lines) {
  fixture::Document receipt;
  fixture::Page sheet{.width = 200, .height = 260};
  double baseline = 236;
  for (const std::string& line : lines) {
    fixture::phrase(sheet, line, 14, baseline, 8.0);
    baseline -= 12.0;
  }
  receipt.pages.push_back(std::move(sheet));
  return fixture::scanned_pages(fixture::to_pdf(receipt), fixture::office_scanner()).front();
}

// What a page of `joined_under` shows: the page as printed, and on a scan the layer's words
// printed beside it, which OCR reads as well.
inline fixture::Document shown_under(const std::vector<std::vector<std::string>>& pages,
                                     const std::vector<std::size_t>& scans, Layer layer) {
  fixture::Document shown = fixture::printed_lines(pages);
  for (const std::size_t index : scans) {
    const fixture::Page over = layer_page(layer, static_cast<int>(index) + 1);
    shown.pages[index].words.insert(shown.pages[index].words.end(), over.words.begin(), over.words.end());
  }
  return shown;
}

// An OCR that reads each page as `printed` prints it, word by word where it was printed,
// the same at both passes: what an engine reads of a clean scan, without the engine.
inline AcquireEngines printed_ocr(const fixture::Document& printed) {
  AcquireEngines engines;
  engines.ocr_pages = [printed](const std::filesystem::path&, const OcrPagesOptions& options) {
    std::vector<int> numbers = options.pages.value_or(std::vector<int>{});
    if (numbers.empty()) {
      for (std::size_t n = 1; n <= printed.pages.size(); ++n) numbers.push_back(static_cast<int>(n));
    }
    std::vector<OcrPage> pages;
    for (const int number : numbers) {
      const fixture::Page& page = printed.pages.at(static_cast<std::size_t>(number - 1));
      OcrPage read{.number = number, .width = page.width, .height = page.height, .dpi = double(options.dpi)};
      for (const fixture::TextItem& word : page.words) {
        const double left = fixture::left_edge(word);
        read.boxes.push_back(OcrBox{.x0 = left,
                                    .y0 = word.baseline - 0.2 * word.size,
                                    .x1 = left + fixture::text_width(word.text, word.size, word.face),
                                    .y1 = word.baseline + 0.75 * word.size,
                                    .text = word.text,
                                    .raw_text = word.text,
                                    .confidence = 0.95});
      }
      pages.push_back(std::move(read));
    }
    return pages;
  };
  return engines;
}

}  // namespace cw::documents::testing
