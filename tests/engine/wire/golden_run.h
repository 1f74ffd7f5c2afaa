/*
 * Builds by hand a RunResult with four inputs and three statements, along with the documents,
 * directory and key that belong to it. golden_run gathers the inputs and statements and adds
 * chains and a run-level finding. The parts are joined by the strings document_1 to document_4,
 * which have to agree wherever they occur. Checks, totals and findings are written as literals and
 * nothing recomputes them, so a changed amount has to be carried through by hand. The functions
 * keep no state and can be called in any order.
 */
#pragma once
// One run that touches every branch of the wire object, built from engine records
// directly: a text layer confirmed by OCR, a refused text layer read by OCR with
// an asserted currency, a layout no reader reads, and an input the engine failed on.
#include <string>
#include <vector>

#include "engine/model/inputs.h"
#include "engine/model/results.h"
#include "engine/wire/statement.h"
#include "tests/engine/wire/builders.h"

namespace cw::wire_test {

inline constexpr const char* kGoldenKey = "wire-test-installation-key";

// Stands in for the reader registry with two callbacks that capture nothing and answer from fixed
// names. Whatever they do not know, including an absent argument, gives nullopt.
inline WireDirectory golden_directory() {
  return WireDirectory{
      .reader_doc_kind = [](const std::optional<std::string>& id) -> std::optional<DocKind> {
        // Comparing an empty optional with a string is simply false, so a missing id falls through
        // to nullopt without a test of its own. The text-layer and the OCR layout give the same
        // kind, so March and April both come out as bank statements.
        if (id == "northbank_chequing" || id == "northbank_chequing_ocr") return DocKind::kBankStatement;
        // None of the three statements in golden_run carries this id; it gives the directory a
        // second document kind.
        if (id == "northbank_visa") return DocKind::kCardStatement;
        return std::nullopt;
      },
      .institution_from_description = [](const std::optional<std::string>& detail) -> std::optional<std::string> {
        const std::string prefix = "institution=";
        // The test for an empty optional has to come first, because the prefix test dereferences
        // it. A detail such as count=3 fails the prefix test and yields nullopt.
        if (!detail || !detail->starts_with(prefix)) return std::nullopt;
        const std::string key = detail->substr(prefix.size());
        // The whole remainder has to equal a known key. institution=northbank gives northbank,
        // while the same text with anything after it gives nullopt.
        if (key == "northbank" || key == "southbank") return key;
        return std::nullopt;
      }};
}

inline FontMappingEvidence font(std::string ref, std::string status) {
  // Just the reference and the status vary. The remaining attributes are the same for each font
  // and the status is not derived from them, so a font marked mapping_absent still has
  // tounicode_present set.
  return FontMappingEvidence{.resource_ref = std::move(ref), .subtype = "Type0", .encoding_class = "identity_h",
                             .tounicode_present = true, .tounicode_parseable = true, .embedded_font_program = true,
                             .independent_route = std::nullopt, .comparison = "none", .disagreeing_code_count = 0,
                             .compared_code_count = 0, .pages = {1}, .used = true, .status = std::move(status)};
}

inline std::vector<InputDocument> golden_documents() {
  // The names test text handling: the first holds a non-ASCII letter as UTF-8 bytes, the second
  // holds double quotes, which JSON must escape, and the third document gives no display name. The
  // USD assertion on the second document matches the asserted currency in golden_april. There is
  // one document fewer than there are inputs, as document_4 has no entry here.
  return {InputDocument::make({.path = "/in/a.pdf", .display_name = "Relev\xc3\xa9 mars 2024.pdf"}),
          InputDocument::make({.path = "/in/b.pdf", .display_name = "Statement \"April\".pdf", .currency_assertion = "USD"}),
          InputDocument::make({.path = "/in/c.pdf"})};
}

inline std::vector<InputResult> golden_inputs() {
  // The counts for document_1 fit together: 40 codes less 39 confirmed leaves the 1 conflicting
  // code, and 120 tokens less 118 confirmed leaves the two ids listed. In document_2 the route
  // cannot be confirmed, so its reading route names OCR and repeats both causes. document_3 has an
  // assessment without fonts or findings. document_4 is not accepted and has zero pages and a
  // reason. The page counts of the first three equal those in their statements.
  return {
      InputResult{.document_ref = "document_1", .accepted = true, .page_count = 2,
                  .extraction = ExtractionAssessment{
                      .document_ref = "document_1",
                      .fonts = {font("F1", "mapping_semantics_indeterminate"), font("F2", "mapping_verified")},
                      .findings = {{.category = "font_mapping", .reason = "mapping_semantics_indeterminate", .blocking = true,
                                    .resource_ref = "F1", .page_number = 1, .detail = "codes=12"},
                                   {.category = "word_boundary", .reason = "split_ambiguous", .blocking = false}}},
                  .route_confirmation = RouteConfirmation{.status = "route_confirmed_by_ocr", .pages_compared = {1, 2},
                                                          .boxes_compared = 84, .conflicting_codes = 1,
                                                          .conflicting_observations = 2, .letter_agreement = 0.98765,
                                                          .codes_subject = 40, .codes_confirmed = 39, .tokens_subject = 120,
                                                          .tokens_confirmed = 118, .unconfirmed_token_ids = {"t-77", "t-78"},
                                                          .disagreeing_pages = {2}, .signs_missing = 1, .signs_shared = 3}},
      InputResult{.document_ref = "document_2", .accepted = true, .page_count = 1,
                  .extraction = ExtractionAssessment{
                      .document_ref = "document_2",
                      .fonts = {font("F1", "mapping_absent")},
                      .findings = {{.category = "font_mapping", .reason = "mapping_absent", .blocking = true, .resource_ref = "F1"}}},
                  .route_confirmation = RouteConfirmation{.status = "route_not_confirmable"},
                  .reading_route = ReadingRoute{.route = "ocr_text_layer_refused",
                                                .reasons = {"mapping_absent", "route_not_confirmable"}}},
      InputResult{.document_ref = "document_3", .accepted = true, .page_count = 1,
                  .extraction = ExtractionAssessment{.document_ref = "document_3"}},
      InputResult{.document_ref = "document_4", .accepted = false, .page_count = 0, .reason = "engine_error"},
  };
}

// March, read from a text layer that OCR confirmed: printed currency, three rows
// against two balances, a per-page debit total that disagrees with its page.
inline StatementResult golden_march() {
  // This path is used for the evidence and again as the acquisition mode. The description of the
  // third row departs from it with ocr, so the statement mixes two extraction paths.
  const std::string confirmed = "text_layer_ocr_confirmed";
  // Both period bounds quote this whole range as raw text, but each points to its own tokens: one
  // for the start, three for the end.
  const std::string period_text = "March 1 to March 31, 2024";
  // The product type and the account label each rest on two tokens, so evidence with several boxes
  // is covered. The label tokens carry their own text, 12-345 and 67, which joined by a space give
  // the raw text. The account_ref is the same as in golden_april, whose label has the same digits
  // without separators, so both statements belong to one account. The layout name is one that
  // golden_directory knows.
  StatementIdentity identity{
      .institution_family = field(std::string("northbank"), provenance("NORTHBANK", 1, "institution_masthead", confirmed,
                                                                       {token(1, 36.0, 752.5, 120.75, 764.0)})),
      .product_type = field(std::string("business_chequing"),
                            provenance("Business Chequing", 1, "product_heading", confirmed,
                                       {token(1, 36.0, 730.0, 82.5, 740.0), token(1, 85.25, 730.0, 131.0, 740.0)})),
      .currency = field(std::string("CAD"), provenance("CAD", 1, "currency_code", confirmed, {token(1, 500.0, 730.0, 520.5, 740.0)})),
      .account_label = field(std::string("12-345 67"),
                             provenance("12-345 67", 1, "account_number", confirmed,
                                        {token(1, 400.0, 752.5, 430.0, 764.0, "12-345"), token(1, 432.0, 752.5, 441.3, 764.0, "67")})),
      .account_ref = "account_5f0c9a1b2d3e4f60",
      .period_start = field(day(2024, 3, 1), provenance(period_text, 1, "period_range", confirmed, {token(1, 300.0, 710.0, 340.0, 720.0)})),
      .period_end = field(day(2024, 3, 31),
                          provenance(period_text, 1, "period_range", confirmed,
                                     {token(1, 352.0, 710.0, 380.0, 720.0), token(1, 382.0, 710.0, 392.0, 720.0),
                                      token(1, 394.0, 710.0, 420.0, 720.0)})),
      .layout_generation = "northbank_chequing"};

  // Value and raw text are separate arguments because the print has thousands separators: 1234.50
  // is the value where 1,234.50 was read. The lambda captures by reference and is used only inside
  // this function, while confirmed is alive.
  const auto money = [&](const char* value, const char* raw, int page, const std::string& rule, TokenRef at) {
    return field(dec(value), provenance(raw, page, rule, confirmed, {at}));
  };
  // The amounts lead from the opening to the closing balance: 1000.00 + 1234.50 = 2234.50, less
  // 10.00 is 2224.50, less 5.5 is 2219.00. The middle row has no printed balance, so the balance
  // on the third row covers two debits. The amount 5.5 has one decimal, which shows how such a
  // value is written. In each row amount and direction cite the same box, because the column of
  // the amount gives the direction.
  std::vector<ParsedRow> rows = {
      ParsedRow{.row_index = 0, .page_number = 1,
                .region = {.page_number = 1, .top_baseline = 612.25, .bottom_baseline = 610.0},
                .txn_date = field(day(2024, 3, 4), provenance("Mar 4", 1, "month_day", confirmed, {token(1, 40.0, 610.0, 62.5, 620.0)})),
                .description = field(std::string("D\xc3\xa9p\xc3\xb4t au comptoir"),
                                     provenance("D\xc3\xa9p\xc3\xb4t au comptoir", 1, "description_text", confirmed,
                                                {token(1, 70.0, 610.0, 98.0, 620.0), token(1, 100.0, 610.0, 110.0, 620.0),
                                                 token(1, 112.0, 610.0, 160.0, 620.0)})),
                .amount = money("1234.50", "1,234.50", 1, "money_plain", token(1, 400.0, 610.0, 440.0, 620.0)),
                .direction = field(std::string("credit"), provenance("1,234.50", 1, "column_credit", confirmed,
                                                                     {token(1, 400.0, 610.0, 440.0, 620.0)})),
                .running_balance = money("2234.50", "2,234.50", 1, "money_plain", token(1, 500.0, 610.0, 540.0, 620.0)),
                .association = {},
                .consumed_token_ids = {"hidden-consumed"}},
      ParsedRow{.row_index = 1, .page_number = 2,
                .region = {.page_number = 2, .top_baseline = 700.5, .bottom_baseline = 698.0},
                .txn_date = field(day(2024, 3, 15), provenance("Mar 15", 2, "month_day", confirmed, {token(2, 40.0, 698.0, 64.0, 708.0)})),
                .description = field(std::string("Cheque 101"),
                                     provenance("Cheque 101", 2, "description_text", confirmed,
                                                {token(2, 70.0, 698.0, 100.0, 708.0), token(2, 102.0, 698.0, 115.0, 708.0)})),
                .amount = money("10.00", "10.00", 2, "money_plain", token(2, 340.0, 698.0, 360.0, 708.0)),
                .direction = field(std::string("debit"), provenance("10.00", 2, "column_debit", confirmed,
                                                                    {token(2, 340.0, 698.0, 360.0, 708.0)})),
                .running_balance = std::nullopt,
                .association = {},
                .consumed_token_ids = {}},
      ParsedRow{.row_index = 2, .page_number = 2,
                .region = {.page_number = 2, .top_baseline = 680.0, .bottom_baseline = 678.0},
                .txn_date = field(day(2024, 3, 20), provenance("Mar 20", 2, "month_day", confirmed, {token(2, 40.0, 678.0, 64.0, 688.0)})),
                // Every word of this description was recognised by OCR.
                .description = field(std::string("Service fee"),
                                     provenance("Service fee", 2, "description_text", "ocr",
                                                {token(2, 70.0, 678.0, 100.0, 688.0), token(2, 102.0, 678.0, 118.0, 688.0)})),
                .amount = money("5.5", "5.5", 2, "money_plain", token(2, 345.0, 678.0, 360.0, 688.0)),
                .direction = field(std::string("debit"), provenance("5.5", 2, "column_debit", confirmed,
                                                                    {token(2, 345.0, 678.0, 360.0, 688.0)})),
                .running_balance = money("2219.00", "2,219.00", 2, "money_plain", token(2, 500.0, 678.0, 540.0, 688.0)),
                .association = {},
                .consumed_token_ids = {}},
  };

  const auto control = [&](std::string id, std::string role, std::optional<ControlValue> value) {
    // The presence text is fixed, even for the control that is passed nullopt as its value. Each
    // control also gets a consumed token id that begins with hidden, so a leak of that list would
    // show.
    return BoundControl{.control_id = std::move(id), .role = std::move(role), .presence = "present_bound",
                        .value = std::move(value), .consumed_token_ids = {"hidden-consumed"}};
  };
  // Two page controls can be compared with rows. page_02, with a leading zero, prints 16.00
  // against 10.00 + 5.5 = 15.50, a difference of -0.50. The credit count on page 1 prints 2
  // against one credit row, a difference of -1. The page closing balance has no debit or credit
  // side and the last control has no value, so neither yields a comparison. The braces around
  // std::int64_t make the count an integer and not a Decimal.
  std::vector<BoundControl> controls = {
      control("opening_balance", "required", money("1000.00", "1,000.00", 1, "money_plain", token(1, 500.0, 640.0, 540.0, 650.0))),
      control("closing_balance", "required", money("2219.00", "2,219.00", 2, "money_plain", token(2, 500.0, 600.0, 540.0, 610.0))),
      control("page_02.printed_debit_total", "conditional", money("16.00", "16.00", 2, "money_plain", token(2, 340.0, 620.0, 360.0, 630.0))),
      control("page_1.printed_credit_count", "conditional",
              field(std::int64_t{2}, provenance("2", 1, "count_plain", confirmed, {token(1, 300.0, 590.0, 305.0, 600.0)}))),
      control("page_1.closing_balance", "conditional", money("2234.50", "2,234.50", 1, "money_plain", token(1, 500.0, 590.0, 540.0, 600.0))),
      control("page_2.printed_debit_count", "conditional", std::nullopt),
  };

  // The checks cover both figures, one figure and none. The credit total has just a printed
  // figure, so it has no delta; running_balance has 2224.00 - 2224.50 = -0.50. page_controls is
  // FAIL, a status that lets page comparisons through, and its detail names the two pages that
  // disagree. The three unaccounted words, one on page 1 and two on page 2, match count=3 in the
  // coverage check. One word has no box, one exclusion rule occurs twice, and the coverage finding
  // leaves out its detail.
  return StatementResult{
      .document_ref = "document_1",
      .content_digest = "a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1",
      .disposition = "FAILED",
      .identity = identity,
      .profile_id = "northbank_chequing",
      .variant_id = std::nullopt,
      .acquisition_mode = confirmed,
      .calibration_strategy = std::nullopt,
      .direction_strategy = "debit_credit_columns",
      .control_scope = "statement_and_page",
      .support_status = "SUPPORTED",
      .rows = rows,
      .controls = controls,
      .checks = {{.check_id = "value", .status = "PASS", .control_id = "closing_balance", .printed = dec("2219.00"),
                  .computed = dec("2219.00")},
                 {.check_id = "counts", .status = "NOT_APPLICABLE", .reason = "no_printed_counts"},
                 {.check_id = "control_check:printed_credit_total", .status = "NOT_RUN", .reason = "rows_incomplete",
                  .control_id = "printed_credit_total", .printed = dec("1234.50")},
                 {.check_id = "running_balance", .status = "FAIL", .reason = "running_balance_mismatch",
                  .printed = dec("2224.50"), .computed = dec("2224.00"), .detail = "row_index=1"},
                 {.check_id = "page_controls", .status = "FAIL", .reason = "page_control_mismatch", .detail = "pages=1,2"}},
      .integrity = {.checks = {{.check_id = "coverage", .status = "FAIL", .reason = "unaccounted_money_words", .detail = "count=3"},
                               {.check_id = "injectivity", .status = "PASS"}},
                    .unaccounted = {{.token_id = "w-9", .page = 2, .box = BoundingBox{.x0 = 200.0, .y0 = 500.0, .x1 = 230.0, .y1 = 510.0},
                                     .shape = "99.99"},
                                    {.token_id = "w-4", .page = 1, .box = BoundingBox{.x0 = 210.5, .y0 = 480.0, .x1 = 250.0, .y1 = 490.0},
                                     .shape = "-9,999.99"},
                                    {.token_id = "cell-2", .page = 2, .box = std::nullopt, .shape = "999.99 aa"}},
                    .exclusions = {{"w-11", "other_statement_of_this_input"},
                                   {"w-12", "masthead_furniture"},
                                   {"w-13", "other_statement_of_this_input"}}},
      .findings = {{.check_id = "running_balance", .reason = "running_balance_mismatch", .detail = "row_index=1"},
                   {.check_id = "page_controls", .reason = "page_control_mismatch", .detail = "pages=1,2"},
                   {.check_id = "coverage", .reason = "unaccounted_money_words"}},
      .page_count = 2,
      .balance_from_rows = {dec("2234.50"), dec("2224.50")}};
}

// April, read by OCR after its text layer was refused, in a currency the user asserted.
inline StatementResult golden_april() {
  // Kept as a named string because the lambda below takes a const char pointer. The pointer has to
  // stay valid only during the call, since provenance stores its own copy.
  const std::string period_text = "April 1 to April 30, 2024";
  // The value parameter is auto because strings, dates, decimals and counts all pass through here.
  // Page 1 and the path ocr are fixed, which suits a statement of one page; a field with another
  // path has to call provenance directly.
  const auto ocr = [](auto value, const char* raw, const char* rule, TokenRef at) {
    return field(std::move(value), provenance(raw, 1, rule, "ocr", {at}));
  };
  // The institution bypasses the lambda because its path is ocr_text_layer_refused. The currency
  // is an AssertedField: it has a source and a document reference but no raw text, token or page,
  // so this is the case where a currency has no place in the document. Both period bounds cite the
  // same single token, unlike in March.
  StatementIdentity identity{
      .institution_family = field(std::string("northbank"), provenance("NORTHBANK", 1, "institution_masthead", "ocr_text_layer_refused",
                                                                       {token(1, 36.0, 752.0, 120.0, 764.0)})),
      .product_type = ocr(std::string("business_chequing"), "Business Chequing", "product_heading", token(1, 36.0, 730.0, 131.0, 740.0)),
      .currency = AssertedField<std::string>{.value = "USD",
                                             .provenance = {.field_name = "currency", .source = "user_asserted",
                                                            .document_ref = "document_2"}},
      .account_label = ocr(std::string("1234567"), "1234567", "account_number", token(1, 400.0, 752.0, 441.0, 764.0)),
      .account_ref = "account_5f0c9a1b2d3e4f60",
      .period_start = ocr(day(2024, 4, 1), period_text.c_str(), "period_range", token(1, 300.0, 710.0, 420.0, 720.0)),
      .period_end = ocr(day(2024, 4, 30), period_text.c_str(), "period_range", token(1, 300.0, 710.0, 420.0, 720.0)),
      .layout_generation = "northbank_chequing_ocr"};
  // The one row explains the whole change in balance: 2219.00 + 250.00 = 2469.00. It has no
  // running balance, so the opening and closing controls are the only printed balances in this
  // statement.
  ParsedRow transfer{
      .row_index = 0, .page_number = 1,
      .region = {.page_number = 1, .top_baseline = 500.0, .bottom_baseline = 498.0},
      .txn_date = ocr(day(2024, 4, 2), "Apr 2", "month_day", token(1, 40.0, 498.0, 62.0, 508.0)),
      .description = ocr(std::string("Transfer in"), "Transfer in", "description_text", token(1, 70.0, 498.0, 120.0, 508.0)),
      .amount = ocr(dec("250.00"), "250.00", "money_plain", token(1, 400.0, 498.0, 430.0, 508.0)),
      .direction = ocr(std::string("credit"), "250.00", "column_credit", token(1, 400.0, 498.0, 430.0, 508.0)),
      .running_balance = std::nullopt,
      .association = {},
      .consumed_token_ids = {}};
  const auto control = [](std::string id, std::string role, ControlValue value) {
    // The value is required here, unlike in the March lambda, so each April control has one. The
    // list of consumed tokens is empty.
    return BoundControl{.control_id = std::move(id), .role = std::move(role), .presence = "present_bound",
                        .value = std::move(value), .consumed_token_ids = {}};
  };
  // The opening balance equals the March closing balance, 2219.00, so the two statements follow on
  // from each other. The counts check has an empty control id, not an absent one; its own
  // comparison therefore takes the check id as its name. page_controls is NOT_APPLICABLE, so no
  // page comparisons arise. The variant and the calibration strategy are set here and absent in
  // March, which covers both forms of those optional values.
  return StatementResult{
      .document_ref = "document_2",
      .content_digest = "b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2",
      .disposition = "PASS",
      .identity = identity,
      .profile_id = "northbank_chequing_ocr",
      .variant_id = "2023",
      .acquisition_mode = "ocr_text_layer_refused",
      .calibration_strategy = "ocr_baseline",
      .direction_strategy = "debit_credit_columns",
      .control_scope = "statement",
      .support_status = "EXPERIMENTAL",
      .rows = {transfer},
      .controls = {control("opening_balance", "required", ocr(dec("2219.00"), "2,219.00", "money_plain", token(1, 500.0, 640.0, 540.0, 650.0))),
                   control("closing_balance", "required", ocr(dec("2469.00"), "2,469.00", "money_plain", token(1, 500.0, 450.0, 540.0, 460.0))),
                   control("printed_credit_count", "conditional", ocr(std::int64_t{1}, "1", "count_plain", token(1, 300.0, 440.0, 305.0, 450.0)))},
      .checks = {{.check_id = "value", .status = "PASS", .control_id = "closing_balance", .printed = dec("2469.00"),
                  .computed = dec("2469.00")},
                 {.check_id = "counts", .status = "PASS", .control_id = "", .printed = dec("1"), .computed = dec("1")},
                 {.check_id = "page_controls", .status = "NOT_APPLICABLE", .reason = "no_page_controls"}},
      .integrity = {.checks = {{.check_id = "coverage", .status = "PASS"}}},
      .findings = {},
      .page_count = 1};
}

// A layout no reader reads, as run orchestration records it.
inline StatementResult golden_unsupported() {
  // Nothing was read, so identity and reading details are nullopt and rows and controls are empty,
  // while digest and page count are still known. Both checks are NOT_RUN for one reason, and each
  // is repeated as a finding. The detail of the third finding has the form that
  // institution_from_description accepts and gives northbank, so an institution can be named
  // although there is no identity.
  return StatementResult{
      .document_ref = "document_3",
      .content_digest = "c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3",
      .disposition = "UNSUPPORTED",
      .identity = std::nullopt,
      .profile_id = std::nullopt,
      .variant_id = std::nullopt,
      .acquisition_mode = std::nullopt,
      .calibration_strategy = std::nullopt,
      .direction_strategy = std::nullopt,
      .control_scope = std::nullopt,
      .support_status = std::nullopt,
      .rows = {},
      .controls = {},
      .checks = {{.check_id = "value", .status = "NOT_RUN", .reason = "layout_generation_unknown"},
                 {.check_id = "counts", .status = "NOT_RUN", .reason = "layout_generation_unknown"}},
      .integrity = {.checks = {}},
      .findings = {{.check_id = "value", .reason = "layout_generation_unknown"},
                   {.check_id = "counts", .reason = "layout_generation_unknown"},
                   {.check_id = "detect", .reason = "reader_not_available", .detail = "institution=northbank"}},
      .page_count = 1};
}

inline RunResult golden_run() {
  // Statements and chains follow the order of the first three inputs. document_4 has neither;
  // beyond its input entry it appears only in the run-level finding, whose detail holds its
  // reference and the exception name. Only the second chain names a predecessor, document_1, so
  // the field is covered both set and absent.
  return RunResult{
      .inputs = golden_inputs(),
      .statements = {golden_march(), golden_april(), golden_unsupported()},
      .chains = {{.document_ref = "document_1", .status = "NOT_ASSESSED", .reason = "chain_inventory_incomplete"},
                 {.document_ref = "document_2", .status = "NOT_ASSESSED", .reason = "cadence_not_established",
                  .predecessor_document_ref = "document_1"},
                 {.document_ref = "document_3", .status = "NOT_ASSESSED", .reason = "identity_not_established"}},
      .findings = {{.check_id = "input", .reason = "engine_error", .detail = "document_ref=document_4;exception=InvalidValue"}}};
}

}  // namespace cw::wire_test
