#pragma once
// The EQ Bank account statement layout: one statement per input, four controls from
// page 1's activity summary, and a table whose rows are anchored on their date line,
// with wrapped description lines joining the nearest date line above or below.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/eqbank/eqbank_account.h"

namespace cw::eqbank_account {

using Line = std::vector<Word>;

inline constexpr double LINE_TOLERANCE = 2.0;
// Left panel: right edge at most this; right panel: left edge beyond it.
inline constexpr double SUMMARY_PANEL_X1 = 300.0;
inline constexpr double AMOUNT_ZONE_LEAD = 20.0;
inline constexpr double COLUMN_SLACK = 8.0;
// Farthest, between first words' mid-heights, a wrapped line stands from its date line.
inline constexpr double ROW_BAND = 12.0;
inline constexpr double FOOTER_Y = 60.0;

inline constexpr std::string_view INSTITUTION = "eqbank";
inline constexpr std::string_view DATE_RULE = "date.eqbank_mmm_d_nearest_period";
inline constexpr std::string_view PERIOD_RULE = "date.eqbank_month_d_yyyy";
inline constexpr std::string_view EXCLUDE_INTEREST_PANEL = "eqbank.total_interest_panel";

inline constexpr std::string_view SUMMARY_FIGURE_UNREADABLE = "summary_figure_unreadable";
inline constexpr std::string_view INTEREST_PANEL_AMBIGUOUS = "interest_panel_ambiguous";
inline constexpr std::string_view ROW_DESCRIPTION_MISSING = "row_description_missing";
inline constexpr std::string_view WORD_BETWEEN_ZONES = "word_between_zones";
inline constexpr std::string_view DATE_COLUMN_SPLIT = "date_column_split";
inline constexpr std::string_view NOT_A_WHOLE_FIGURE = "not_a_whole_figure";

// One page's table calibration, off that page's own header line.
struct Columns {
  double description_x0;
  double amount_zone_x0;
  double out_x1;
  double in_x1;
  double balance_x1;
  double header_y;
  bool operator==(const Columns&) const = default;
};

const Regex& ACCOUNT();
// Any character Unicode classes as a digit, of any script.
bool holds_digit(std::string_view text);

// The table header: exactly the five captions, each one word, the last "Balance" or
// "Balance >".
std::optional<Columns> header(const Line& line);

// The month and day in the year (the end's year, one before or one after) nearest
// the period; the earliest year on a tie; none where no such year has the date.
std::optional<Date> nearest(int month, int day, const Date& start, const Date& end);
// The placer the checks re-derive row dates with: nearest() against the printed
// period; the tail plays no part.
std::optional<Date> place(int month, int day, const ReadIdentity& identity, int tail_days);
// A date word ("Jan 9") placed by nearest(); none without a period.
std::optional<Date> row_date(const Word& word, const std::optional<Date>& start, const std::optional<Date>& end);

ReadIdentity identity(const WordDocument& document);

// The left panel's four controls; the right panel's interest figure set apart.
std::vector<ReadControl> summary(const std::vector<Line>& lines, std::vector<Exclusion>& excluded,
                                 std::vector<ReadFinding>& findings, int page);

// One page's table lines (below the header, above the footer band) into rows.
std::vector<ReadRow> read_table(int page, const Columns& columns, const std::vector<Line>& table,
                                const std::optional<Date>& start, const std::optional<Date>& end,
                                std::vector<ReadFinding>& findings);

double detect(const WordDocument& document);
std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::eqbank_account
