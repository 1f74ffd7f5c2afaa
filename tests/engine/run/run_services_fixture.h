#pragma once
// Run services for tests: the test table reader, the test CSV loader, the real
// statement checks, and no PDF, OCR or second route unless a test scripts them.
#include <vector>

#include "engine/checks/check_statement.h"
#include "engine/run/services.h"
#include "tests/engine/run/table_fixture.h"

namespace cw::testing {

inline run::RunServices table_services(const std::vector<const Reader*>& readers) {
  return run::RunServices{
      .readers = readers,
      .load_table = load_csv,
      // Every "PDF" of these tests is unreadable.
      .extract_pdf = [](const std::filesystem::path&, std::string_view) { return std::optional<run::ExtractedPdf>(); },
      .check_statement = check_statement,
      .recognise_pages = nullptr,
      .recognise_image = nullptr,
      .second_route = {},
  };
}

inline InputDocument input(const std::filesystem::path& path) { return InputDocument::make({.path = path}); }

}  // namespace cw::testing
