#pragma once
// The CIBC account statement reader's own parts. Page 1 prints the title, the period
// and the account number in a right-hand panel, a four-line account summary left of
// it, and the transaction table under its caption line; later pages continue the
// table. Every title, caption, label and footer is compared on compact text, so a text
// layer that splits a caption into glyph runs still matches.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/cibc/cibc_account.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/reading.h"

namespace cw::cibc_account {

using Line = std::vector<Word>;

inline constexpr double LINE_TOLERANCE = 2.0;
// Recognised boxes of one printed line wander more than text-layer glyphs.
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
// Page 1's summary lies left of this edge, the period and account number right of it.
inline constexpr double PANEL_X = 400.0;
// How far left of PANEL_X a right-panel word may begin, by route.
inline constexpr double PANEL_SLACK = 5.0;
inline constexpr double PANEL_SLACK_OCR = 15.0;
// The largest drop from the account-number caption to the number under it.
inline constexpr double CAPTION_GAP = 16.0;
// On the OCR routes, summary words whose bottom edges lie this close share a line.
inline constexpr double SUMMARY_BASE_BAND = 3.0;
// The amount zone begins this far left of the withdrawals caption.
inline constexpr double AMOUNT_ZONE_LEAD = 10.0;
// A figure belongs to the money column whose right edge lies this close to its own.
inline constexpr double COLUMN_SLACK = 10.0;
// A larger drop from one table line to the next ends the page's table.
inline constexpr double TABLE_GAP = 40.0;
// The date zone ends this far left of the description caption.
inline constexpr double DATE_MARGIN = 2.0;

inline constexpr std::string_view HEADER = "DateDescriptionWithdrawals($)Deposits($)Balance($)";
inline constexpr std::string_view TABLE_OPENING = "Openingbalance";
inline constexpr std::string_view BALANCE_FORWARD = "Balanceforward";
inline constexpr std::string_view TABLE_CLOSING = "Closingbalance";
inline constexpr std::string_view CONTINUED = "(continuedonnextpage)";
inline constexpr std::string_view INSTITUTION = "CIBC";
inline constexpr std::string_view PRODUCT = "Account Statement";

inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view DATE_RULE = "date.cibc_mmm_d_in_period_date_group";
inline constexpr std::string_view PERIOD_RULE = "date.cibc_for_mmm_d_to_mmm_d_yyyy";
inline constexpr std::string_view EXCLUDE_TABLE_CLOSING = "cibc.table_closing_repeats_summary";

// This layout's read findings (the shared ones are the contract's and the kit's).
inline constexpr std::string_view PERIOD_UNREADABLE = "period_unreadable";
inline constexpr std::string_view ACCOUNT_DIFFERS = "account_differs_between_pages";
inline constexpr std::string_view SUMMARY_LINE_UNREADABLE = "summary_line_unreadable";
inline constexpr std::string_view TABLE_AFTER_CLOSING = "table_after_closing_balance";
inline constexpr std::string_view BALANCE_LINE_UNREADABLE = "balance_line_unreadable";
inline constexpr std::string_view ROW_DATE_NOT_PRINTED = "row_date_not_printed_on_page";
inline constexpr std::string_view ROW_DATE_UNREADABLE = "row_date_unreadable";

inline constexpr const MonthMap& MONTHS = MONTHS_TITLE;

// A word that prints a figure, whole.
const Regex& FIGURE();
const Regex& SUMMARY_OPENING();

bool on_ocr_route(const WordDocument& document);
double tolerance(const WordDocument& document);
// The title line's pattern on the document's route.
const Regex& title(const WordDocument& document);
// Each line's left-panel label: its panel words before the first figure, compacted.
std::vector<std::string> summary_labels(const std::vector<Line>& lines);
double detect_on(const WordDocument& document, const std::set<Acquisition>& routes);

// One statement while its pages are read: the kit's record, and the two flags that
// carry from page to page.
struct Reading {
  reader_kit::Reading kit;
  // The table's closing line was read; a later caption line is refused.
  bool closed = false;
  // A row was just read: a description-only line continues it.
  bool after_row = false;
};

// The panel words regrouped by the bottoms of their boxes (OCR routes).
std::vector<Line> by_base(const std::vector<Line>& lines);
// The summary's four lines into the four statement controls.
void summary(int page, const std::vector<Line>& lines, Reading& reading, bool ocr);

struct Columns {
  double description_x0;
  double amount_zone_x0;
  double out_x1;
  double in_x1;
  double balance_x1;
};
std::optional<Columns> header(const Line& line);

using PeriodValues = std::pair<std::optional<DateValue>, std::optional<DateValue>>;
// The row date the date-zone words print, placed in the period; else none and the reason.
std::pair<std::optional<Date>, std::string_view> row_date(const std::vector<Word>& words, const PeriodValues& period);
// One page's transaction table into the statement's reading.
void read_page(int page, const std::vector<Line>& lines, const PeriodValues& period, Reading& reading, bool first);

// The page footer's (number, count), lowest line first; none without one.
std::optional<PageMarker> page_of(const std::vector<Line>& lines);
struct PeriodRead {
  std::optional<DateValue> start;
  std::optional<DateValue> end;
  bool printed = false;
};
PeriodRead period(const std::vector<Line>& lines, double slack);
std::optional<TextValue> account(const std::vector<Line>& lines, double slack);

std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::cibc_account
