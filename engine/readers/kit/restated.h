#pragma once
// The figures a layout prints again (a stub's new balance, a table's closing line, a
// summary's components, a section's subtotal), read after the statement itself so
// the checks can hold each against what it restates.
#include <optional>
#include <set>
#include <string>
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
// A gap wider than this, in points, between two words of a line parts two columns: a
// label may start after it.
inline constexpr double LABEL_COLUMN_GAP = 18.0;
// How many lines under a label its figure may stand.
inline constexpr int BELOW_LINES = 2;
// How far under a label its figure may stand, in the label's heights.
inline constexpr double BELOW_HEIGHTS = 3.0;
// How far, in points, a figure under a label may start left of the label or end right of it.
inline constexpr double BELOW_SLACK = 4.0;
// How far, in points, a block's figure may end from its total's right edge to stand in
// the total's column.
inline constexpr double BLOCK_COLUMN_SLACK = 10.0;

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
// passed over (a row described like a label is no summary line); so is a lone figure
// after the label of a totals line (one declaring `then`): a summary's line of one
// caption prints that caption's figure.
// A label naming a name of `shared_names` restates nothing: another statement of the
// input bears that name too. `opening_page`: the first page of the statement's own month
// where a file binds several, read for the declarations of the document's first page.
void read_restated(const std::vector<Restatement>& restatements, const WordDocument& document,
                   ParsedStatement& statement, double line_tolerance = 2.0,
                   const std::set<std::string>& shared_names = {}, std::optional<int> opening_page = std::nullopt);
// The same for every statement of one input, a name two of them bear held shared where
// both read a label naming it on one page (the months a file binds each print their own
// summary on their own first page, the page an overview of the document's first page
// is read from for every statement ending the same day).
void read_restated(const std::vector<Restatement>& restatements, const WordDocument& document,
                   std::vector<ParsedStatement>& statements, double line_tolerance = 2.0);
// The names a statement's identity gives it under `names`: its product, or each part of
// its account label.
std::set<std::string> statement_names(const ReadIdentity& identity, LabelNames names);

}  // namespace cw::reader_kit
