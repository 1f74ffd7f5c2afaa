// Writes a generated supplier's invoice as a text-layer PDF, for trying document
// batches on an invoice that holds no client's data:
//   make_sample_invoice <file.pdf> [--one-cent-off]
#include <iostream>
#include <string>

#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_placement.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--one-cent-off")) {
    std::cerr << "usage: make_sample_invoice <file.pdf> [--one-cent-off]\n";
    return 2;
  }
  const cw::fixture::InvoiceLedger ledger = cw::fixture::invoice_ledger();
  cw::fixture::Document document = cw::fixture::invoice(ledger);
  if (argc == 3) {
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
