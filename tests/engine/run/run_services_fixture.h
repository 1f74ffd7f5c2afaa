#pragma once
// Run services for tests: the test table reader, the test CSV loader, the real
// statement checks, and no PDF, OCR or second route unless a test scripts them.
#include <optional>
#include <string>
#include <utility>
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
      .check_statement = [](ParsedStatement&& parsed, const Reader& reader, const WordDocument& document,
                            const RunContext& context, const std::string& statement_ref,
                            const std::optional<std::string>& currency_assertion) {
        return check_statement(std::move(parsed), reader, document, context, statement_ref, currency_assertion);
      },
      .recognise_pages = nullptr,
      .recognise_image = nullptr,
      .second_route = {},
  };
}

inline InputDocument input(const std::filesystem::path& path) { return InputDocument::make({.path = path}); }

}  // namespace cw::testing
