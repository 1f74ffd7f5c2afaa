#pragma once
// The figures a layout prints again (a stub's new balance, a table's closing line, a
// summary's components, a section's subtotal), read after the statement itself so
// the checks can hold each against what it restates.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw::reader_kit {

// The rule recorded on every figure read here.
inline constexpr std::string_view RESTATED_RULE = "money.restated_figure";
// How many lines under a label its figure may stand.
inline constexpr int BELOW_LINES = 2;
// How far under a label its figure may stand, in the label's heights.
inline constexpr double BELOW_HEIGHTS = 3.0;
// The least blank, in points, between a panel's label and the words of another panel
// that the engine's line joined to it.
inline constexpr double PANEL_GUTTER = 36.0;
// How far, in points, a figure under a label may start left of the label or end right of it.
inline constexpr double BELOW_SLACK = 4.0;

// A printed figure as a signed amount: a minus (before or after the dollar sign),
// parentheses, a trailing minus, CR or OD make it negative, DR leaves it positive,
// and any of them marks it signed. None for a text that is not a figure.
struct PrintedAmount {
  Decimal amount;
  bool signed_print;
};
std::optional<PrintedAmount> printed_amount(std::string_view text);

// Every printing of the declared restatements on the statement's pages, in page and
// line order, into `statement.restated`. A figure that a row of the statement reads is
// passed over (a row described like a label is no summary line).
void read_restated(const std::vector<Restatement>& restatements, const WordDocument& document,
                   ParsedStatement& statement, double line_tolerance = 2.0);

}  // namespace cw::reader_kit
