#pragma once
// A supplier's invoice and a till receipt generated from a small ledger (items, the
// declared tax rates, rounding half up), at their printed size and spacing. Every
// printed figure follows from the ledger, so the default invoice and receipt pass;
// the variants a reader must refuse or record are data of the ledger.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct InvoiceItem {
  std::string description;
  int quantity;
  std::string unit_price;  // "18.75"
};

// A group of items; several sections each print their own subtotal line.
struct InvoiceSection {
  std::string name;  // printed before "subtotal" when there are several sections
  std::vector<InvoiceItem> items;
};

struct InvoiceTax {
  std::string label;  // "GST 5%"
  std::string rate;   // percent: "5", "9.975"
};

struct InvoiceLedger {
  // The first line of page one: "INVOICE", "CREDIT MEMO", "INSURANCE POLICY INVOICE",
  // "INTERAC e-Transfer Confirmation", "STATEMENT".
  std::string heading = "INVOICE";
  // The heading printed at the right of the supplier's name, on its line ("Harbourline
  // Electrical Supply Ltd. INVOICE"), rather than above it; the invoice number then
  // prints beside the address.
  bool heading_beside_supplier = false;
  std::string supplier = "Westbrook Timber Supply Ltd.";
  // A label printed in a cell of its own left of the supplier's name, a column's gap
  // between them, where the heading prints beside the name ("Supplier", "Fournisseur");
  // empty: the name alone.
  std::string supplier_label = "";
  std::string supplier_address = "1820 Industrial Rd, Delta BC V4G 1L8";
  // Each printed on its own line as "GST/HST Reg. No. " and the number in its groups.
  std::vector<std::string> registrations = {"123456782 RT0001"};
  // The holder's name printed before each registration on its line ("Harbourline
  // Electrical Supply Ltd. GST/HST Reg. No. …"); empty: the registration alone.
  std::string registration_holder = "";
  std::string number = "INV-20417";
  // Printed after "Invoice Date: ".
  std::string date = "March 14, 2024";
  std::string terms = "Terms: Net 30";
  std::string bill_to = "Harbourline Renovations Ltd.";
  std::string bill_to_address = "41 Carlaw Ave, Toronto ON M4M 2R6";
  std::vector<InvoiceSection> sections = {{"Materials",
                                           {{"Cedar decking boards 12 ft", 40, "18.75"},
                                            {"Stainless deck screws box of 350", 12, "9.40"},
                                            {"Delivery to site", 3, "45.00"}}}};
  // The one subtotal's label: "Subtotal", "Sous-total", "Sous-total / Subtotal".
  std::string subtotal_label = "Subtotal";
  std::vector<InvoiceTax> taxes = {{"GST 5%", "5"}};
  // "Charged to VISA ************1234" under the total; none: no card line.
  std::optional<std::string> card = "VISA ************1234";
  // A statement of account's line above the items: "Previous balance 250.00".
  std::optional<std::string> previous_balance = std::nullopt;
  // The labels of the totals block (subtotal, taxes, total) printed or left out.
  bool labels = true;
  // Item rows per page; the totals block always prints on the last page.
  int rows_per_page = 30;
};

struct ReceiptLedger {
  std::string store = "BRIDGEWAY HARDWARE";
  std::string address = "455 Marine Dr, North Vancouver BC";
  std::string registration = "GST# 123456782 RT0001";
  std::string stamp = "2024-03-14 14:32 Till 3 Trans 20931";
  std::vector<InvoiceItem> items = {
      {"WOOD SCREWS 8 GAUGE", 1, "12.49"}, {"SANDPAPER 120 GRIT", 2, "3.49"}, {"DROP CLOTH", 1, "4.33"}};
  std::string tax_label = "GST 5%";
  std::string tax_rate = "5";
  std::string card = "VISA ************1234";
};

InvoiceLedger invoice_ledger();
// Two sections, "Materials" and "Labour", each with its subtotal line.
InvoiceLedger sectioned_invoice_ledger();

// The figures the ledger prints: the base (sum of the items), each tax rounded half up
// to the cent from the base, and the total.
struct InvoiceFigures {
  std::vector<Decimal> section_subtotals;
  Decimal subtotal;
  std::vector<Decimal> taxes;
  Decimal total;
};
InvoiceFigures invoice_figures(const InvoiceLedger& ledger);
InvoiceFigures receipt_figures(const ReceiptLedger& ledger);

// A letter-size invoice of one page or several.
Document invoice(const InvoiceLedger& ledger);
// A till receipt on a roll 80 mm wide, at till print size.
Document receipt(const ReceiptLedger& ledger = {});
// Pages of printed lines, each line's words set at the font's own spacing from the
// left margin at 9 points, one line every 14 points: the kit's form for hand-written
// line lists.
Document printed_lines(const std::vector<std::vector<std::string>>& pages, double size = 9.0, double step = 14.0);

}  // namespace cw::fixture
