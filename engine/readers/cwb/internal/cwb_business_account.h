#pragma once
// The CWB business account layout: the bank's name in the masthead, a right panel
// holding the title, the statement date and (after page 1) "Page: n of m", one
// account line, and a table from a Balance Forward line to a "TOTAL:" line whose
// final row's balance is the closing balance. Withdrawals and negative balances carry
// a trailing minus; cheque images may follow the table.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/cwb/cwb_business_account.h"
#include "engine/readers/kit/reading.h"

namespace cw::cwb_business_account {

using Line = std::vector<Word>;
// A page's number and its printed lines, top of the page first.
using PageLines = std::pair<int, std::vector<Line>>;

inline constexpr double LINE_TOLERANCE = 5.0;
inline constexpr double RIGHT_PANEL_X = 380.0;
inline constexpr double MASTHEAD_Y = 690.0;
inline constexpr double LEFT_X = 130.0;
inline constexpr double AMOUNT_ZONE_LEAD = 10.0;
inline constexpr double COLUMN_SLACK = 10.0;
// A line more than this below the line above it ends the page's table.
inline constexpr double TABLE_GAP = 40.0;
// How far left of the "Description" caption a date word must end.
inline constexpr double DATE_MARGIN = 2.0;

inline constexpr std::string_view INSTITUTION = "CWB";
inline constexpr std::string_view HEADER = "DateDescriptionWithdrawals($)Deposits($)Balance($)";
inline constexpr std::string_view BALANCE_FORWARD = "BalanceForward";
inline constexpr std::string_view TOTAL = "TOTAL:";
inline constexpr std::string_view CONTINUED = "(Continued";
inline constexpr std::string_view DATE_RULE = "date.cwb_mmm_dd_year_of_statement_date";
inline constexpr std::string_view PERIOD_RULE = "date.cwb_statement_date_ddmmmyyyy";
inline constexpr std::string_view EXCLUDE_CHEQUE_IMAGE = "cwb.cheque_image_after_total";

inline constexpr std::string_view ACCOUNT_LINE_NOT_READ = "account_line_not_read";
inline constexpr std::string_view PERIOD_UNREADABLE = "period_unreadable";
inline constexpr std::string_view STATEMENT_BOUNDARY_AMBIGUOUS = "statement_boundary_ambiguous";
inline constexpr std::string_view STATEMENT_DATE_DIFFERS = "statement_date_differs_between_pages";
inline constexpr std::string_view TABLE_NOT_CLOSED = "table_not_closed";
inline constexpr std::string_view TABLE_AFTER_TOTAL = "table_after_total";
inline constexpr std::string_view BALANCE_LINE_UNREADABLE = "balance_line_unreadable";
inline constexpr std::string_view TOTALS_UNREADABLE = "totals_unreadable";
inline constexpr std::string_view NO_ROWS_READ = "no_rows_read";

// Details of "row_figure_unreadable".
inline constexpr std::string_view NOT_A_FIGURE = "amount_zone_word_not_a_figure";
inline constexpr std::string_view OUTSIDE_COLUMNS = "figure_outside_columns";
inline constexpr std::string_view TWO_IN_ONE_COLUMN = "two_figures_in_one_column";
inline constexpr std::string_view FIGURE_IN_DESCRIPTION = "figure_in_description";
inline constexpr std::string_view SIGN_OR_GRAMMAR = "sign_or_grammar";

// One page's table calibration, off its header line.
struct Columns {
  double description_x0;
  double amount_zone_x0;
  double out_x1;
  double in_x1;
  double balance_x1;
  bool operator==(const Columns&) const = default;
};

// One statement while it is read.
struct CwbReading {
  reader_kit::Reading base = {};
  std::optional<MoneyValue> opening = std::nullopt;
  std::optional<DateValue> opening_date = std::nullopt;
  // The "TOTAL:" line was met, readable or not.
  bool closed = false;
  // Its page and first word's bottom edge, when both totals were read.
  std::optional<std::pair<int, double>> closed_at = std::nullopt;
  // The last table line made or continued a row.
  bool after_row = false;
};

// A figure: digits and commas, two decimals, an optional trailing minus; signed.
std::optional<MoneyValue> money(const Word& word);
// The size of a figure money() read.
std::optional<MoneyValue> magnitude(const Word& word);
std::optional<Columns> header(const Line& line);

std::optional<TextValue> institution(const std::vector<Word>& words);
std::pair<std::optional<TextValue>, std::optional<TextValue>> account(const std::vector<Line>& lines);
std::optional<DateValue> statement_date(const std::vector<Line>& lines);
bool pages_complete(const std::vector<PageLines>& pages);
// Whether the line's right-panel words read the title.
bool title_line(const Line& line);

std::optional<Date> row_date(std::string_view compact, const std::optional<DateValue>& end);
bool is_amount(const Word& word, const Columns& columns);
void read_page(int page, const std::vector<Line>& lines, const std::optional<DateValue>& end, CwbReading& reading);

bool total(int page, const std::vector<Word>& out, const std::vector<Word>& into, const std::vector<Word>& balance,
           const std::vector<Word>& label, CwbReading& reading);
std::vector<Word> cheque_captions(const Line& line);
void after_total(const std::vector<PageLines>& pages, CwbReading& reading);
void close(CwbReading& reading);

double detect(const WordDocument& document);
std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::cwb_business_account
