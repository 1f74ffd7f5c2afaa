#pragma once
// Run results the real engine and wire wrote from kit statements: a TD Visa card
// statement of 15 February to 15 March 2024 and a TD Business statement of July
// 2024. Each is built once per process.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"
#include "engine/wire/wire.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"

namespace cw::matching_kit {

namespace fs = std::filesystem;

inline std::string engine_result(const fixture::Document& statement, const std::string& name) {
  const fs::path directory = fs::temp_directory_path() / ("cw-matching-kit-" + std::to_string(::getpid()));
  fs::create_directories(directory);
  const fs::path path = directory / name;
  fixture::write_bytes(path, fixture::to_pdf(statement));
  const std::vector<InputDocument> inputs = {InputDocument::make({.path = path, .currency_assertion = "CAD"})};
  run::RunServices services = run::engine_services();
  services.extract_pdf = [](const fs::path& file, std::string_view ref) -> std::optional<run::ExtractedPdf> {
    ExtractedInput extracted = extract_input(file.string(), std::string(ref));
    return run::ExtractedPdf{.document = std::move(extracted.document), .assessment = std::move(extracted.assessment)};
  };
  const RunResult result = run::parse_run_with(inputs, services);
  const WireDirectory names{
      .reader_doc_kind = [](const std::optional<std::string>& profile) { return doc_kind_for(profile); },
      .institution_from_description =
          [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
  std::string written = to_json(result, names, inputs, Bytes(32, 7));
  fs::remove(path);
  return written;
}

// Charges from 16 February to 11 March 2024, the card's payments among them.
inline const std::string& td_visa_result() {
  static const std::string text = [] {
    fixture::CardLedger ledger = fixture::default_td_visa_ledger();
    ledger.period_start = add_days(ledger.period_start, 31);
    ledger.period_end = add_days(ledger.period_end, 31);
    ledger.due_date = "April 10, 2024";
    for (fixture::CardTransaction& row : ledger.transactions) {
      row.transacted = add_days(row.transacted, 31);
      row.posted = add_days(row.posted, 31);
    }
    return engine_result(fixture::td_visa_statement(ledger), "visa.pdf");
  }();
  return text;
}

inline const std::string& td_business_result() {
  static const std::string text = engine_result(fixture::td_business_statement(fixture::td_business_ledger()),
                                                "chequing.pdf");
  return text;
}

}  // namespace cw::matching_kit
