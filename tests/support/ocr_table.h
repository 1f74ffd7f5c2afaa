#pragma once
// The scan table: every reader instance that reads OCR words, its kit statement scanned
// as an office scanner scans it, and a one-cent twin of it, read through the whole run
// with the real engines. Shared by the table test and the table's bench tool.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/results.h"
#include "tests/support/fixture_document.h"
#include "tests/support/fixture_emitters.h"

namespace cw::fixture {

struct OcrTableRow {
  // The instance's registry name ("TD_VISA_OCR").
  std::string instance;
  // The printed figure the twin prints one cent off (a row amount of the input's first
  // statement, so that statement no longer balances), and its page (0-based).
  std::size_t twin_page;
  std::string twin_figure;
  // Statements of the input (by position) that the reader refuses by name, with the
  // reason of the finding that refuses each: an account kind it does not read. Each
  // must carry that finding and never PASS.
  std::vector<std::pair<std::size_t, std::string>> refused = {};
  // Statements (by position) printing a currency of their own, which the run's CAD
  // contradicts: under CAD each is refused for that conflict, and it must PASS in a
  // run of the same scan that asserts no currency.
  std::vector<std::size_t> own_currency = {};
};

struct ScanVariant {
  // Part of a test name: letters, digits and underscores.
  std::string name;
  ScanOptions options;
};

const std::vector<OcrTableRow>& ocr_table_rows();
// 200 and 300 dpi from the office scanner, and 200 dpi from its tired lamp.
const std::vector<ScanVariant>& scan_variants();

// The statement the instance's kit fixture prints (its logo pictured), and its twin; throws NotFound for an
// instance with no fixture or a twin figure the page does not print.
Document table_statement(const std::string& reader_id);
// The kit keeps a logo's name as the words an OCR of its band would give, beside a grey
// stand-in picture; paper shows the name, so a scan pictures it where the logo stands.
Document with_logo_pictured(Document statement);
Document table_twin(const OcrTableRow& row, const Document& statement);

// The statement scanned as `variant` says, as the instance's route receives it: an
// image-only scan, or a searchable scan whose text layer the gate refuses.
std::string table_scan(const Document& statement, const std::string& acquisition, const ScanOptions& options);
std::string table_scan_of(const std::string& reader_id, const Document& statement, const ScanOptions& options);

// The PDF through the engine's own run (both engines, the confirmation) under the
// currency asserted (CAD unless told; none for no assertion).
RunResult run_table_scan(const std::string& pdf, const std::optional<std::string>& currency = "CAD");

// One line: the profile and disposition of each statement, the checks that did not
// pass, and the findings with their details.
std::string table_outcome(const RunResult& result);
// The clean statement read as its row says: every statement PASS under CAD, except the
// row's refused statements (refused by name, never PASS) and those printing their own
// currency (refused for the conflict under CAD, PASS in `unasserted`, the run with no
// currency asserted, which such a row needs).
bool table_passes(const OcrTableRow& row, const RunResult& result, const RunResult* unasserted);
// The input's first statement, the one the twin alters, PASS.
bool first_statement_passes(const RunResult& result);

}  // namespace cw::fixture
