// Writes a generated TD Visa statement as a text-layer PDF, for trying the
// command line on a statement that holds no client's data:
//   make_sample_statement <file.pdf> [--one-cent-off]
#include <iostream>
#include <string>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--one-cent-off")) {
    std::cerr << "usage: make_sample_statement <file.pdf> [--one-cent-off]\n";
    return 2;
  }
  cw::fixture::Document document = cw::fixture::td_visa_statement(cw::fixture::default_td_visa_ledger());
  if (argc == 3) {
    // One row printed a cent off: the statement no longer reconciles.
    const auto& words = document.pages[0].words;
    for (std::size_t index = 0; index < words.size(); ++index) {
      if (words[index].text != "84.12") continue;
      document = cw::fixture::with_text(document, 0, index, "84.13");
      break;
    }
  }
  cw::fixture::write_bytes(argv[1], cw::fixture::to_pdf(document));
  return 0;
}
