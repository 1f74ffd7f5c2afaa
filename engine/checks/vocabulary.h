#pragma once
// The statement checks' own vocabulary: check ids, reasons, limits and strategy names.
#include <string_view>

#include "engine/model/vocabulary.h"

namespace cw {

// Integrity checks, reported always all six and in this order.
inline constexpr std::string_view PROVENANCE = to_name(CheckId::kProvenance);
inline constexpr std::string_view INJECTIVITY = to_name(CheckId::kInjectivity);
inline constexpr std::string_view COVERAGE = to_name(CheckId::kCoverage);
inline constexpr std::string_view ROUTE = to_name(CheckId::kRouteConfirmation);
inline constexpr std::string_view READER_CONTRACT = to_name(CheckId::kReaderContract);
inline constexpr std::string_view DATES = to_name(CheckId::kDatesInPeriod);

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
inline constexpr std::string_view IDENTITY_CONFLICT = "identity_conflict";
inline constexpr std::string_view READ_FINDING_CHECK = to_name(CheckId::kRead);

// Figures printed again: a restated control, a page's summary components of one side,
// a section's subtotal, each against what it restates.
inline constexpr std::string_view RESTATED_FIGURES = "restated_figures";
inline constexpr std::string_view RESTATED_FIGURE_DISAGREES = "restated_figure_disagrees";
inline constexpr std::string_view SUMMARY_COMPONENTS_DISAGREE = "summary_components_disagree";
inline constexpr std::string_view SECTION_SUBTOTAL_DISAGREES = "section_subtotal_disagrees";

}  // namespace cw::statement_checks

// Whether the words bound values are read from show on the page.
namespace cw {

// A bound value read from a word a viewer does not see: its ink is covered, clipped
// away, too small to read or in the colour beneath it. The detail names the page, the
// value (and its row) and what hides it.
inline constexpr std::string_view VISIBLE_WORDS = "integrity.visible_words";
inline constexpr std::string_view VALUE_WORD_NOT_VISIBLE = "value_word_not_visible";

}  // namespace cw
