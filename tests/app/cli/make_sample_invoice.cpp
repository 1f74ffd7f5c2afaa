// Writes a generated supplier's invoice as a text-layer PDF, for trying document
// batches on an invoice that holds no client's data:
//   make_sample_invoice <file.pdf> [--one-cent-off | --pays-sample-row | --heading-beside-name | --two-invoices |
//                                   --cash-store-page | --cash-store-below | --part-without-masthead]
//   make_sample_invoice <file.pdf> --head-line <name> <heading>
//   make_sample_invoice <file.pdf> --head-line-held <name> <heading> <holder>
//   make_sample_invoice <file.pdf> --line-above <line> <name>
//   make_sample_invoice <file.pdf> --label-cell <label> <name>
//   make_sample_invoice <file.pdf> --password <password>
// --pays-sample-row: the supplier's invoice for the sample statement's first
// purchase (84.12 on 2024-01-16), so a receipt can be matched to its row.
// --heading-beside-name: Harbourline Electrical's invoice, its heading printed on the
// line of its name ("Harbourline Electrical Supply Ltd. INVOICE").
// --two-invoices: one file of two suppliers' invoices, a page each, with their own
// numbers and totals, as a scanner bundles them.
// --cash-store-page: an invoice closing at its total on page 1, and on page 2 another
// business's receipt printing only the same total and its cash tender: a file read as
// several for what follows its close, until a person answers that its pages are all the
// invoice's.
// --cash-store-below: the same invoice and receipt on one page, the receipt below the
// invoice's total.
// --part-without-masthead: the same invoice on page 1, and on page 2 a bill's items and
// total with no name above them, as a scanner bundles a page torn from another bill.
// --head-line: the invoice's first line prints <name> at the left and <heading>, which
// may be empty, at the right ("Atelier Boisvert Menuiserie Inc." "FACTURE / INVOICE"),
// with no heading line above it.
// --head-line-held: the same, the registration's line printing <holder> before the number
// as the registration's holder ("Harbourline Electrical Supply Ltd. GST/HST Reg. No. …").
// --line-above: the invoice's first line prints <line> alone (a label such as "BILL
// FROM", or a logo's initials), and the line under it <name> with the invoice number.
// --label-cell: the invoice's first line prints <label> in a cell of its own, a
// column's gap after it, then <name>, and "INVOICE" at the right.
// --password: the invoice locked by <password>, as a "protect with a password" writes it.
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/fixture_producers.h"

int main(int argc, char** argv) {
  const std::string option = argc >= 3 ? argv[2] : "";
  const bool held = argc == 6 && option == "--head-line-held";
  const bool head_line = (argc == 5 && option == "--head-line") || held;
  const bool line_above = argc == 5 && option == "--line-above";
  const bool label_cell = argc == 5 && option == "--label-cell";
  const bool password = argc == 4 && option == "--password";
  if (argc < 2 || (argc > 3 && !head_line && !line_above && !label_cell && !password) ||
      (argc == 3 && option != "--one-cent-off" && option != "--pays-sample-row" && option != "--heading-beside-name" &&
       option != "--two-invoices" && option != "--cash-store-page" && option != "--cash-store-below" &&
       option != "--part-without-masthead")) {
    std::cerr << "usage: make_sample_invoice <file.pdf> [--one-cent-off | --pays-sample-row | --heading-beside-name | "
                 "--two-invoices | --cash-store-page | --cash-store-below | --part-without-masthead]\n"
                 "       make_sample_invoice <file.pdf> --head-line <name> <heading>\n"
                 "       make_sample_invoice <file.pdf> --head-line-held <name> <heading> <holder>\n"
                 "       make_sample_invoice <file.pdf> --line-above <line> <name>\n"
                 "       make_sample_invoice <file.pdf> --label-cell <label> <name>\n"
                 "       make_sample_invoice <file.pdf> --password <password>\n";
    return 2;
  }
  if (option == "--cash-store-page" || option == "--cash-store-below" || option == "--part-without-masthead") {
    // Each document closes with a line of thanks: words enough to be read from the text layer.
    const std::vector<std::string> invoice = {"Harbour Plumbing", "INVOICE",        "Invoice No: 1001",
                                              "Date: 2024-05-10", "Service call 100.00", "Subtotal 100.00",
                                              "GST 5.00",         "Total 105.00",   "Thank you for your business."};
    const std::vector<std::string> receipt = {"The Cash Store", "RECEIPT", "Total 105.00", "Cash 105.00",
                                              "Thank you for your business."};
    const std::vector<std::string> items = {"Garden hose 25 m 42.99", "Service charge $45.00", "Subtotal 87.99",
                                            "GST 4.40",               "Total 92.39",           "Thank you for your business."};
    std::vector<std::string> one_page = invoice;
    one_page.insert(one_page.end(), receipt.begin(), receipt.end());
    const cw::fixture::Document pages = cw::fixture::printed_lines(
        option == "--cash-store-page"         ? std::vector<std::vector<std::string>>{invoice, receipt}
        : option == "--part-without-masthead" ? std::vector<std::vector<std::string>>{invoice, items}
                                              : std::vector<std::vector<std::string>>{one_page});
    cw::fixture::write_bytes(argv[1], cw::fixture::to_pdf(pages));
    return 0;
  }
  cw::fixture::InvoiceLedger ledger = cw::fixture::invoice_ledger();
  if (option == "--pays-sample-row") {
    // 80.11 and GST 4.01 (half up from 4.0055): a total of 84.12, the row's amount.
    ledger.supplier = "Office Depot Canada Ltd.";
    ledger.supplier_address = "123 Front St W, Toronto ON M5J 2M2";
    ledger.registrations = {};
    ledger.number = "OD-558120";
    ledger.date = "January 16, 2024";
    ledger.sections = {{"Supplies", {{"Printer paper case", 1, "80.11"}}}};
    ledger.card = std::nullopt;
  }
  if (option == "--heading-beside-name") {
    ledger.supplier = "Harbourline Electrical Supply Ltd.";
    ledger.supplier_address = "77 Dockside Way, Halifax NS B3H 1A1";
    ledger.heading_beside_supplier = true;
  }
  if (head_line) {
    ledger.supplier = argv[3];
    ledger.heading = argv[4];
    ledger.heading_beside_supplier = true;
  }
  if (held) ledger.registration_holder = argv[5];
  if (line_above) {
    ledger.heading = argv[3];
    ledger.supplier = argv[4];
  }
  if (label_cell) {
    ledger.supplier_label = argv[3];
    ledger.supplier = argv[4];
    ledger.heading_beside_supplier = true;
  }
  cw::fixture::Document document = cw::fixture::invoice(ledger);
  if (option == "--two-invoices") {
    cw::fixture::InvoiceLedger other = cw::fixture::invoice_ledger();
    other.supplier = "Cedar Ridge Lumber Inc.";
    other.supplier_address = "9 Mill Lane, Kamloops BC V2C 1A1";
    other.registrations = {"876543216 RT0001"};
    other.number = "CR-7731";
    other.date = "March 21, 2024";
    other.sections = {{"Materials", {{"Pressure treated posts 8 ft", 10, "21.40"}}}};
    other.card = std::nullopt;
    const cw::fixture::Document second = cw::fixture::invoice(other);
    document.pages.insert(document.pages.end(), second.pages.begin(), second.pages.end());
  }
  if (option == "--one-cent-off") {
    // The total printed a cent off: the invoice no longer adds up.
    const cw::fixture::InvoiceFigures figures = cw::fixture::invoice_figures(ledger);
    const std::string total = cw::fixture::money_text(figures.total);
    const auto& page = document.pages.back();
    for (std::size_t index = page.words.size(); index-- > 0;) {
      if (page.words[index].text != total) continue;
      document = cw::fixture::with_text(document, document.pages.size() - 1, index, cw::fixture::one_cent_more(total));
      break;
    }
  }
  const std::string pdf = cw::fixture::to_pdf(document);
  cw::fixture::write_bytes(argv[1], password ? cw::fixture::with_password(pdf, argv[3]) : pdf);
  return 0;
}
