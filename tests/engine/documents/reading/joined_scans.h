#pragma once
// Files a bookkeeper or a client joins from an e-mailed PDF and a scan: text-layer pages
// and pages an office scanner made, each document with its own total.
#include <string>
#include <vector>

#include "engine/documents/acquire.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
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

inline std::string joined(const std::vector<std::vector<std::string>>& pages, const std::vector<std::size_t>& scans) {
  return fixture::joined_with_scans(fixture::printed_lines(pages), scans, fixture::office_scanner());
}

inline std::vector<JoinedCase> joined_cases() {
  const AcquisitionMode text = AcquisitionMode::kTextLayer;
  const AcquisitionMode ocr = AcquisitionMode::kOcr;
  return {
      {"a text invoice, then another shop's scanned receipt",
       joined({kHarbourInvoice, kPizzaReceipt}, {1}),
       {1},
       {2},
       {{{0}, text, "105.00"}, {{1}, ocr, "31.50"}}},
      {"a text invoice, then another shop's scanned receipt of the same total",
       joined({kHarbourInvoice, kHardwareReceipt}, {1}),
       {1},
       {2},
       {{{0}, text, "105.00"}, {{1}, ocr, "105.00"}}},
      {"a scanned invoice, then a shop's e-mailed receipt",
       joined({kHarbourInvoice, kCafeReceipt}, {0}),
       {1},
       {1},
       {{{0}, ocr, "105.00"}, {{1}, text, "31.50"}}},
      {"a text invoice, then the scan of its own stub",
       joined({kHarbourInvoice, kHarbourStub}, {1}),
       {1},
       {2},
       {{{0}, text, "105.00"}, {{1}, ocr, "105.00", "NO_CONTROLS"}}},
      {"a scanned receipt between two pages of text",
       joined({kHarbourInvoice, kPizzaReceipt, kCafeReceipt}, {1}),
       {1, 2},
       {2},
       {{{0}, text, "105.00"}, {{1}, ocr, "31.50"}, {{2}, text, "31.50"}}},
  };
}

}  // namespace cw::documents::testing
