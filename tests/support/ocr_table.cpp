/*
 * Supplies the cases of the scan table and the steps that carry a case from kit statement to
 * verdict. A statement is built for a reader, optionally altered into its twin, rendered to a scan
 * PDF, run through the engine from a temporary file, and judged against its row. The judging
 * functions work only on the run's result, and a separate function condenses that result into a
 * line of text. The row and variant tables are built on first use and shared by reference
 * afterwards.
 */
#include "tests/support/ocr_table.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/reader_fixtures.h"

namespace cw::fixture {

// Statement positions count from 0: in the ATB consolidated rows, refused position 2 is the third
// statement and own_currency position 1 the second. The twin figure is used to look up the word on
// its page, so it is written as printed there, with any sign, dollar sign or comma.
const std::vector<OcrTableRow>& ocr_table_rows() {
  // The twin's figure is a row amount printed in the input's first statement.
  static const std::vector<OcrTableRow> rows = {
      {.instance = "AMEX_CARD_OCR", .twin_page = 1, .twin_figure = "84.12"},
      {.instance = "AMEX_CARD_ROUTE", .twin_page = 1, .twin_figure = "84.12"},
      {.instance = "ATB_CARD_OCR", .twin_page = 1, .twin_figure = "72.40"},
      {.instance = "ATB_CARD_ROUTE", .twin_page = 1, .twin_figure = "72.40"},
      // The CAD account, the USD account, and the loan the reader does not read.
      {.instance = "ATB_CONSOLIDATED_OCR", .twin_page = 0, .twin_figure = "412.35",
       .refused = {{2, "account_kind_not_read"}}, .own_currency = {1}},
      {.instance = "ATB_CONSOLIDATED_ROUTE", .twin_page = 0, .twin_figure = "412.35",
       .refused = {{2, "account_kind_not_read"}}, .own_currency = {1}},
      {.instance = "BMO_MASTERCARD_G2_OCR", .twin_page = 0, .twin_figure = "84.37"},
      {.instance = "BMO_MASTERCARD_G2_ROUTE", .twin_page = 0, .twin_figure = "84.37"},
      {.instance = "BMO_MASTERCARD_OCR", .twin_page = 1, .twin_figure = "84.37"},
      {.instance = "BMO_MASTERCARD_ROUTE", .twin_page = 1, .twin_figure = "84.37"},
      {.instance = "CIBC_ACCOUNT_OCR", .twin_page = 0, .twin_figure = "845.60"},
      {.instance = "CIBC_ACCOUNT_ROUTE", .twin_page = 0, .twin_figure = "845.60"},
      {.instance = "CIBC_CARD_OCR", .twin_page = 1, .twin_figure = "84.12"},
      {.instance = "CIBC_CARD_ROUTE", .twin_page = 1, .twin_figure = "84.12"},
      {.instance = "CWB_BUSINESS_ACCOUNT_ROUTE", .twin_page = 0, .twin_figure = "3,200.00"},
      {.instance = "PCFINANCIAL_CARD_OCR", .twin_page = 2, .twin_figure = "$8.76"},
      {.instance = "PCFINANCIAL_CARD_ROUTE", .twin_page = 2, .twin_figure = "$8.76"},
      {.instance = "RBC_BUSINESS_ACCOUNT_OCR", .twin_page = 0, .twin_figure = "183.40"},
      {.instance = "RBC_BUSINESS_ACCOUNT_ROUTE", .twin_page = 0, .twin_figure = "183.40"},
      {.instance = "RBC_CARD_OCR", .twin_page = 0, .twin_figure = "28.37"},
      {.instance = "RBC_CARD_ROUTE", .twin_page = 0, .twin_figure = "28.37"},
      {.instance = "SCOTIA_BUSINESS_ACCOUNT_OCR", .twin_page = 0, .twin_figure = "183.40"},
      {.instance = "SCOTIA_VISA_ROUTE", .twin_page = 0, .twin_figure = "45.67"},
      // The chequing account, the shares, and the loan the reader does not read.
      {.instance = "SERVUS_MEMBER_ROUTE", .twin_page = 0, .twin_figure = "1,250.00",
       .refused = {{2, "loan_section_not_read"}}},
      {.instance = "TD_BUSINESS_CHEQUING_OCR", .twin_page = 0, .twin_figure = "183.40"},
      {.instance = "TD_BUSINESS_CHEQUING_ROUTE", .twin_page = 0, .twin_figure = "183.40"},
      {.instance = "TD_VISA_OCR", .twin_page = 0, .twin_figure = "84.12"},
      {.instance = "TD_VISA_ROUTE", .twin_page = 0, .twin_figure = "84.12"},
      {.instance = "WEALTHSIMPLE_CASH_ROUTE", .twin_page = 0, .twin_figure = "-$95.40"},
      {.instance = "WEALTHSIMPLE_INVESTMENT_ROUTE", .twin_page = 1, .twin_figure = "$12.48"},
  };
  return rows;
}

// Each name repeats the preset and resolution passed beside it, so the two have to be changed
// together.
const std::vector<ScanVariant>& scan_variants() {
  static const std::vector<ScanVariant> variants = {
      {.name = "office_200dpi", .options = office_scanner(200.0)},
      {.name = "office_300dpi", .options = office_scanner(300.0)},
      {.name = "tired_lamp_200dpi", .options = tired_office_scanner(200.0)},
      {.name = "light_print_200dpi", .options = light_print_office_scanner(200.0)},
  };
  return variants;
}

Document table_statement(const std::string& reader_id) {
  const std::optional<ReaderFixture> fixture = reader_fixture(reader_id);
  if (!fixture) throw NotFound("no kit statement for this reader");
  return with_logo_pictured(fixture->document);
}

// Moves the masthead words into the first page's pictured items and drops the logo image they
// replace. A statement with no masthead or no pages comes back unchanged, logo image included.
// Since the masthead is emptied, a second call changes nothing.
Document with_logo_pictured(Document statement) {
  if (statement.masthead.empty() || statement.pages.empty()) return statement;
  Page& first = statement.pages.front();
  std::erase_if(first.images, [](const ImageItem& image) { return image.kind == ImageKind::kLogo; });
  first.pictured.insert(first.pictured.end(), statement.masthead.begin(), statement.masthead.end());
  statement.masthead.clear();
  return statement;
}

// Only the one word is replaced, for example 84.12 by 84.13. The rest of the statement, its
// balances included, stays as printed, and the passed statement itself is not modified.
Document table_twin(const OcrTableRow& row, const Document& statement) {
  return with_text(statement, row.twin_page, word_index(statement, row.twin_page, row.twin_figure),
                   one_cent_more(row.twin_figure));
}

std::string table_scan(const Document& statement, const std::string& acquisition, const ScanOptions& options) {
  // Works on a copy because keep_words is decided here from the acquisition, overriding whatever
  // the caller had set.
  ScanOptions scan = options;
  // A searchable scan keeps its words over the picture in a font map the gate refuses.
  scan.keep_words = acquisition == "ocr_text_layer_refused";
  return to_scan_pdf(statement, scan);
}

// The fixture is consulted only for its acquisition. The statement scanned is the caller's, so a
// twin can be passed as well.
std::string table_scan_of(const std::string& reader_id, const Document& statement, const ScanOptions& options) {
  const std::optional<ReaderFixture> fixture = reader_fixture(reader_id);
  if (!fixture) throw NotFound("no kit statement for this reader");
  return table_scan(statement, fixture->acquisition, options);
}

RunResult run_table_scan(const std::string& pdf, const std::optional<std::string>& currency) {
  // The random part of the name keeps runs that share the temporary directory from overwriting
  // each other's file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("cw_table_" + random_hex(6) + ".pdf");
  write_bytes(path, pdf);
  // Deletes the file when the function is left, by return or by exception. The returned result is
  // computed before the destructor runs, so the file is still there while the engine reads it.
  struct Removal {
    std::filesystem::path path;
    ~Removal() { std::filesystem::remove(path); }
  } removal{path};
  return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = currency})},
                             run::engine_services());
}

// Findings of the run itself come first, then each statement after a " ; " separator, with "-" for
// a missing profile. The separator is left out only when nothing precedes the first statement.
std::string table_outcome(const RunResult& result) {
  std::string out;
  for (const Finding& finding : result.findings) {
    out += " " + finding.as_text() + (finding.detail ? "(" + *finding.detail + ")" : "");
  }
  // The findings already begin with a space, so they can follow the words directly.
  if (result.statements.empty()) return "no statement" + out;
  for (const StatementResult& statement : result.statements) {
    out += (out.empty() ? "" : " ; ") + statement.profile_id.value_or("-") + " " + statement.disposition;
    for (const CheckResult& check : statement.checks) {
      // A check that does not apply is left out like a passed one, so a clean statement shows just
      // its profile and disposition.
      if (check.status != "PASS" && check.status != "NOT_APPLICABLE") out += " " + check.check_id + "=" + check.status;
    }
    for (const Finding& finding : statement.findings) {
      out += " " + finding.as_text() + (finding.detail ? "(" + *finding.detail + ")" : "");
    }
  }
  return out;
}

namespace {

bool carries(const StatementResult& statement, std::string_view reason) {
  return std::any_of(statement.findings.begin(), statement.findings.end(),
                     [&](const Finding& finding) { return finding.reason == reason; });
}

}  // namespace

// Sorts each statement into one of three cases by position: refused by the reader, refused for its
// own currency, or expected to pass. In an ATB consolidated row, statement 0 must PASS, statement
// 1 must conflict under CAD and PASS unasserted, and statement 2 must carry account_kind_not_read.
// A result without statements fails, because nothing sets passed.
bool table_passes(const OcrTableRow& row, const RunResult& result, const RunResult* unasserted) {
  // A file whose every statement is refused proves nothing.
  bool passed = false;
  for (std::size_t index = 0; index < result.statements.size(); ++index) {
    const StatementResult& statement = result.statements[index];
    const auto refused = std::find_if(row.refused.begin(), row.refused.end(),
                                      [&](const auto& entry) { return entry.first == index; });
    if (refused != row.refused.end()) {
      // Not passing is not enough: the refusal has to come with the reason the row names.
      if (statement.disposition == "PASS" || !carries(statement, refused->second)) return false;
      continue;
    }
    if (std::find(row.own_currency.begin(), row.own_currency.end(), index) != row.own_currency.end()) {
      if (statement.disposition == "PASS" || !carries(statement, "identity_conflict")) return false;
      // The two runs are matched by position, so they must hold the same number of statements.
      // That test also has to stand before the lookup by index. A row with own_currency fails when
      // no unasserted run is given.
      if (unasserted == nullptr || unasserted->statements.size() != result.statements.size() ||
          unasserted->statements[index].disposition != "PASS")
        return false;
      passed = true;
      continue;
    }
    if (statement.disposition != "PASS") return false;
    passed = true;
  }
  return passed;
}

// Looks at the first statement alone, so later statements that are refused by design do not affect
// the answer. An empty result counts as not passing.
bool first_statement_passes(const RunResult& result) {
  return !result.statements.empty() && result.statements.front().disposition == "PASS";
}

}  // namespace cw::fixture
