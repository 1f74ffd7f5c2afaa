// Writes a generated supplier's invoice as a text-layer PDF, for trying document
// batches on an invoice that holds no client's data:
//   make_sample_invoice <file.pdf> [--one-cent-off | --pays-sample-row | --heading-beside-name]
// --pays-sample-row: the supplier's invoice for the sample statement's first
// purchase (84.12 on 2024-01-16), so a receipt can be matched to its row.
// --heading-beside-name: Harbourline Electrical's invoice, its heading printed on the
// line of its name ("Harbourline Electrical Supply Ltd. INVOICE").
#include <iostream>
#include <string>

#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_placement.h"

int main(int argc, char** argv) {
  const std::string option = argc == 3 ? argv[2] : "";
  if (argc < 2 || argc > 3 ||
      (argc == 3 && option != "--one-cent-off" && option != "--pays-sample-row" && option != "--heading-beside-name")) {
    std::cerr << "usage: make_sample_invoice <file.pdf> [--one-cent-off | --pays-sample-row | --heading-beside-name]\n";
    return 2;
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
  cw::fixture::Document document = cw::fixture::invoice(ledger);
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
  cw::fixture::write_bytes(argv[1], cw::fixture::to_pdf(document));
  return 0;
}
