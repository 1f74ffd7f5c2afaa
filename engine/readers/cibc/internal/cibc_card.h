#pragma once
// The CIBC card statement reader's own parts. Page 1 prints the masthead, a summary
// panel left of x 400 (previous balance, total credits, total charges, total balance,
// each with its operator) and, right of it, the identity, credit limit, rewards and
// the payment slip. The transactions stand in the payments, charges and interest
// tables under a caption printed on two lines; a spend report repeats the charges.
// Rows are read in the card account's terms: what lowers the balance owed is a debit.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/cibc/cibc_card.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/reading.h"

namespace cw::cibc_card {

using Line = std::vector<Word>;

inline constexpr double LINE_TOLERANCE = 2.0;
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
// Page 1's summary panel lies left of this edge, its other figures right of it.
inline constexpr double PANEL_X = 400.0;
// The most by which the upper line of a caption that OCR split may stand above the lower.
inline constexpr double HEADER_SPLIT_BAND = 12.0;
// Where the label of a right-panel and of a left-panel figure may begin at the earliest:
// the margin barcode stands left of the latter.
inline constexpr double RIGHT_LABEL_X = 380.0;
inline constexpr double LABEL_MIN_X = 60.0;
// On the text routes, a label word's bottom edge lies this close to its figure's.
inline constexpr double LABEL_BAND = 5.0;
// The widest gap from a figure to the "CR" printed after it.
inline constexpr double CR_GAP = 6.0;
// The most by which the payment slip's caption stands above the minimum payment.
inline constexpr double SLIP_GAP = 20.0;
// How far left of the transaction-date caption a table word may begin.
inline constexpr double MARGIN_SLACK = 4.0;
// How far a row's amount may end from the amount caption's right edge.
inline constexpr double COLUMN_SLACK = 10.0;
// The date zone ends this far left of the description caption.
inline constexpr double DESCRIPTION_LEAD = 3.0;

inline constexpr std::string_view PREVIOUS = "Previousbalance";
inline constexpr std::string_view KIND_PAYMENTS = "payments";
inline constexpr std::string_view KIND_CHARGES = "charges";
inline constexpr std::string_view PAYMENTS_TITLE = "Yourpayments";
inline constexpr std::string_view CHARGES_TITLE = "Yournewchargesandcredits";
inline constexpr std::string_view INTEREST_TITLE = "Yourinterest";

inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view DATE_RULE = "date.cibc_card_post_date_in_period";
inline constexpr std::string_view PERIOD_RULE = "date.cibc_card_month_d_to_month_d_yyyy";

inline constexpr std::string_view EXCLUDE_COMPONENT = "cibc_card.summary_component";
inline constexpr std::string_view EXCLUDE_DUE = "cibc_card.payment_due";
inline constexpr std::string_view EXCLUDE_LIMIT = "cibc_card.credit_limit_panel";
inline constexpr std::string_view EXCLUDE_REWARDS = "cibc_card.rewards_panel";
inline constexpr std::string_view EXCLUDE_SUBTOTAL = "cibc_card.table_subtotal";
inline constexpr std::string_view EXCLUDE_FX_NOTE = "cibc_card.foreign_currency_note";
inline constexpr std::string_view EXCLUDE_SPEND = "cibc_card.spend_report";

// This layout's read findings (the shared ones are the contract's and the kit's).
inline constexpr std::string_view PERIOD_UNREADABLE = "period_unreadable";
inline constexpr std::string_view SUMMARY_LINE_UNREADABLE = "summary_line_unreadable";
inline constexpr std::string_view SUMMARY_PRINTED_TWICE = "summary_printed_twice";
inline constexpr std::string_view ROW_OUTSIDE_A_TABLE = "row_outside_a_table";
inline constexpr std::string_view ROW_DATE_UNREADABLE = "row_date_unreadable";

const Regex& HEADER_LOWER_OCR();
const Regex& HEADER_UPPER_OCR();

bool on_ocr_route(const WordDocument& document);
double tolerance(const WordDocument& document);
// The compact text of the line's words before the right panel or the first figure.
std::string left_label(const Line& line);
// Whether the word prints one figure, whatever blanks the text layer left in it.
bool is_figure(const Word& word);
// Whether the word prints one figure with "CR" glued to it.
bool is_figure_cr(const Word& word);
// The caption line (OCR: Amount(S) too).
struct Columns {
  double trans_x0;
  double description_x0;
  double amount_x1;
};
std::optional<Columns> header(const Line& line, bool ocr);
double detect_on(const WordDocument& document, const std::set<Acquisition>& routes);

// One statement while its pages are read: the kit's record, the table being read
// (kept over page breaks) and the current page's columns.
struct Reading {
  reader_kit::Reading kit;
  std::optional<std::string_view> kind = std::nullopt;
  std::optional<Columns> columns = std::nullopt;
};

// Page 1's summary controls and its other figures excluded by label.
void first_page(int page, const std::vector<Line>& lines, Reading& reading, bool ocr);
// A figure's label words: by geometry over the page (text routes) or within its line (OCR).
std::vector<Word> label_for(const Word& figure, const std::vector<Word>& words);
std::vector<Word> label_in_line(const Word& figure, const Line& line);

using PeriodValues = std::pair<std::optional<DateValue>, std::optional<DateValue>>;
void read_page(int page, const std::vector<Line>& lines, const PeriodValues& period, Reading& reading, bool summary,
               bool ocr);

std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::cibc_card
