#pragma once
// The statement checks' own vocabulary: check ids, reasons, limits and strategy names.
#include <string_view>

namespace cw {

inline constexpr std::string_view RUNNING_BALANCE_CHECK = "running_balance";
inline constexpr std::string_view PAGE_CONTROLS_CHECK = "page_controls";

// Integrity checks, reported always all six and in this order.
inline constexpr std::string_view PROVENANCE = "integrity.provenance_completeness";
inline constexpr std::string_view INJECTIVITY = "integrity.injectivity";
inline constexpr std::string_view COVERAGE = "integrity.coverage";
inline constexpr std::string_view ROUTE = "integrity.route_confirmation";
inline constexpr std::string_view READER_CONTRACT = "integrity.reader_contract";
inline constexpr std::string_view DATES = "integrity.dates_in_period";

inline constexpr std::string_view ROW_DATED_AFTER_PERIOD = "row_dated_after_period";
// A reader may date rows at most this many days after the printed period end.
inline constexpr int MAX_PERIOD_TAIL_DAYS = 1;

}  // namespace cw

// Names the module keeps to itself.
namespace cw::statement_checks {

inline constexpr std::string_view CALIBRATION_READER = "reader";
inline constexpr std::string_view DIRECTION_COLUMN = "column";

inline constexpr std::string_view NO_PRINTED_CONTROLS = "no_printed_controls";
inline constexpr std::string_view REQUIRED_CONTROL_MISSING = "required_control_missing";
inline constexpr std::string_view NOT_PRESENT_ON_STATEMENT = "not_present_on_statement";
inline constexpr std::string_view IDENTITY_NOT_ESTABLISHED = "identity_not_established";
inline constexpr std::string_view IDENTITY_CONFLICT = "identity_conflict";
inline constexpr std::string_view READ_FINDING_CHECK = "read";

// A split figure spans at most this many adjacent words of one line...
inline constexpr int SPLIT_FIGURE_WORDS = 3;
// ...each at most this far (in the words' own units) from the one before it.
inline constexpr double SPLIT_FIGURE_GAP = 3.0;

// The second OCR pass read a word differently and left it unconfirmed.
inline constexpr std::string_view OCR_PASSES_DISAGREE = "ocr_passes_disagree";

}  // namespace cw::statement_checks
