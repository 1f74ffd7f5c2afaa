// Writes a generated TD Visa statement as a text-layer PDF, for trying the
// command line on a statement that holds no client's data:
//   make_sample_statement <file.pdf> [--one-cent-off | --scan | --tilted-scan | --coarse-scan | --next-period |
//                                     --restated-off | --pages N | --servus | --bmo-card | --swapped-glyphs]
// With --scan, the same statement as an office scanner gives it: image-only pages
// the service reads by OCR. --tilted-scan is a careless scan of it (a few degrees
// turned, blurred, noisy) and --coarse-scan one at 75 dpi: poor scans a person
// is asked to scan again. With --pages, N pages (a multiple of 50) of one card's
// consecutive long statements, dense with rows, as the benches open them. With
// --next-period, the statement of the period after the default one. --servus and
// --bmo-card write the kit's Servus member statement (a numbered chequing section and
// a share section that prints no account number) and BMO card statement (a product
// that names the bank its summary names in full) instead. --swapped-glyphs draws it in an
// embedded font whose 1 and 9 trade shapes: the text layer says 1 where the page shows 9.
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/long_statements.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_servus.h"

int main(int argc, char** argv) {
  const std::string option = argc >= 3 ? argv[2] : "";
  const int pages = argc == 4 && option == "--pages" ? std::atoi(argv[3]) : 0;
  const bool known = argc == 2 ||
                     (argc == 3 && (option == "--one-cent-off" || option == "--scan" || option == "--tilted-scan" ||
                                    option == "--coarse-scan" || option == "--next-period" || option == "--restated-off" ||
                                    option == "--servus" || option == "--bmo-card" || option == "--swapped-glyphs")) ||
                     (argc == 4 && pages > 0 && pages % cw::bench::kStatementPages == 0);
  if (!known) {
    std::cerr << "usage: make_sample_statement <file.pdf> [--one-cent-off | --scan | --tilted-scan | --coarse-scan | "
                 "--next-period | --restated-off | --pages N | --servus | --bmo-card | --swapped-glyphs]\n";
    return 2;
  }
  if (pages > 0) {
    cw::fixture::write_bytes(argv[1], cw::fixture::to_pdf(cw::bench::long_file(pages, /*dense=*/true)));
    return 0;
  }
  // 200 dpi grey, a slight turn, half a pixel of blur, noise, JPEG at 85.
  const cw::fixture::ScanOptions office{.dpi = 200, .skew_degrees = 0.3, .noise_sigma = 6.0, .blur_kernel = 3, .jpeg_quality = 85};
  if (option == "--servus") {
    // The logo as its text, where a PDF's text layer gives it.
    cw::fixture::ServusLedger servus = cw::fixture::servus_ledger();
    servus.logo_text = true;
    cw::fixture::write_bytes(argv[1], cw::fixture::to_pdf(cw::fixture::servus_statement(servus)));
    return 0;
  }
  if (option == "--bmo-card") {
    cw::fixture::write_bytes(argv[1], cw::fixture::to_pdf(cw::fixture::bmo_card_statement(cw::fixture::bmo_card_ledger())));
    return 0;
  }
  const cw::fixture::CardLedger ledger = cw::fixture::default_td_visa_ledger();
  cw::fixture::Document document =
      cw::fixture::td_visa_statement(option == "--next-period" ? cw::bench::next_period(ledger) : ledger);
  if (option == "--one-cent-off") {
    // One row printed a cent off: the statement no longer reconciles.
    const auto& words = document.pages[0].words;
    for (std::size_t index = 0; index < words.size(); ++index) {
      if (words[index].text != "84.12") continue;
      document = cw::fixture::with_text(document, 0, index, "84.13");
      break;
    }
  }
  if (option == "--restated-off") {
    // The closing balance printed again on a later page, a cent off its first printing.
    for (std::size_t page = document.pages.size(); page-- > 1;) {
      const auto& words = document.pages[page].words;
      for (std::size_t index = words.size(); index-- > 0;) {
        if (words[index].text != "2,480.42" && words[index].text != "$2,480.42") continue;
        document = cw::fixture::with_text(document, page, index, words[index].text == "2,480.42" ? "2,480.43" : "$2,480.43");
        cw::fixture::write_bytes(argv[1], cw::fixture::to_pdf(document));
        return 0;
      }
    }
    std::cerr << "the closing balance is printed only once\n";
    return 1;
  }
  if (option == "--swapped-glyphs") {
    const std::string pdf = cw::fixture::to_pdf(document, cw::fixture::FontMode::kEmbeddedAgreeing);
    cw::fixture::write_bytes(argv[1], cw::fixture::with_glyphs_swapped(pdf, U'1', U'9'));
    return 0;
  }
  if (option == "--scan") {
    cw::fixture::write_bytes(argv[1], cw::fixture::to_scan_pdf(document, office));
    return 0;
  }
  if (option == "--tilted-scan") {
    // Fed in askew and out of focus: two and a half degrees turned, over a pixel of blur, grainy.
    const cw::fixture::ScanOptions careless{
        .dpi = 200, .skew_degrees = 2.5, .noise_sigma = 12.0, .blur_kernel = 3, .jpeg_quality = 70, .blur_sigma = 1.3};
    cw::fixture::write_bytes(argv[1], cw::fixture::to_scan_pdf(document, careless));
    return 0;
  }
  if (option == "--coarse-scan") {
    // The office scanner set to its fax resolution.
    const cw::fixture::ScanOptions coarse{.dpi = 75, .skew_degrees = 0.3, .noise_sigma = 6.0, .blur_kernel = 3, .jpeg_quality = 85};
    cw::fixture::write_bytes(argv[1], cw::fixture::to_scan_pdf(document, coarse));
    return 0;
  }
  cw::fixture::write_bytes(argv[1], cw::fixture::to_pdf(document));
  return 0;
}
