#pragma once
// The BMO Business Banking statement reader's own parts, driven by its tests.
// Page 1 prints the title, the period line, the bank's web address in the branch box
// and a "Summary of account" whose four figures are the statement's controls; the
// "Transaction details" table runs from its dated "Opening balance" row to its
// "Closing totals" row, which repeats the summary's two totals. Every caption and
// heading is matched word by word, never on joined text.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/reading.h"
#include "engine/readers/bmo/bmo_business_statement.h"

namespace cw::bmo_business_statement {

using Line = std::vector<Word>;
using Texts = std::vector<std::string_view>;

inline const Texts TITLE = {"Business", "Banking", "statement"};
inline const Texts SUMMARY_HEADING = {"Summary", "of", "account"};
inline const Texts DETAILS_HEADING = {"Transaction", "details"};
inline const Texts PRODUCT_WORDS = {"Business", "Account"};
inline const Texts OPENING_LABEL = {"Opening", "balance"};
inline const Texts CLOSING_TOTALS_LABEL = {"Closing", "totals"};
inline constexpr std::string_view PRODUCT = "Business Account";
inline constexpr std::string_view PAREN_CAPTION = "($)";
inline constexpr std::string_view INSTITUTION = "BMO";

inline constexpr double LINE_TOLERANCE = 2.0;
// How far a figure's right edge may lie from its caption's (inclusive).
inline constexpr double RIGHT_EDGE_SLACK = 4.0;
// How far a row date's (or a wrapped line's) left edge may lie from its caption's.
inline constexpr double DATE_COLUMN_SLACK = 6.0;
// How far above the account line the summary's caption line may stand.
inline constexpr double SUMMARY_CAPTION_REACH = 60.0;
// A figure in no column further left than this from the debit column's right edge is
// description text (a foreign-exchange row's detail).
inline constexpr double LOOSE_FIGURE_REACH = 60.0;
// A line standing this little below the caption line is still the caption's.
inline constexpr double CAPTION_LINE_DROP = 1.0;

inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view URL_RULE = "text.institution_web_address";
inline constexpr std::string_view PERIOD_RULE = "date.bmo_month_d_yyyy";
inline constexpr std::string_view DATE_RULE = "date.bmo_mmm_dd_year_from_period_end";
inline constexpr std::string_view EXCLUDE_SUMMARY_TOTALS_ROW = "bmo.table_closing_totals_repeat_summary";
inline constexpr std::string_view EXCLUDE_AFTER_TABLE = "bmo.notice_after_closing_totals";

inline constexpr const MonthMap& LONG_MONTHS = MONTHS_FULL;
inline constexpr const MonthMap& MONTHS = MONTHS_TITLE;

// The bank's web address as its statements print it, as one whole word.
const Regex& URL();

bool starts(const Line& line, const Texts& texts);
bool has_words(const Line& line, const Texts& texts);

enum class MoneyColumn { debit, credit, balance };

// One page's table calibration, from its caption line.
struct Columns {
  double date_x0;
  double description_x0;
  double debit_x1;
  double credit_x1;
  double balance_x1;
  double header_y;

  // The first of debit, credit, balance whose caption's right edge the word's shares.
  std::optional<MoneyColumn> column(const Word& word) const;
};

std::optional<Columns> header(const Line& line);
double detect(const WordDocument& document);

// One figure of the summary: its control id, value and label words.
struct SummaryFigure {
  std::string control_id;
  MoneyValue value;
  std::vector<Word> label_words;
};
struct Summary {
  TextValue account;
  TextValue product;
  std::vector<SummaryFigure> figures;
};
struct SummaryReading {
  std::optional<Summary> summary;
  // Every money-shaped word of the account line, read or not.
  std::set<SharedText> words;
  std::vector<ReadFinding> findings;
};
SummaryReading summary(const std::vector<Line>& lines);

std::optional<DateValue> period_end(const std::vector<Line>& lines);

// The table's state carried from page to page.
struct PageState {
  std::optional<DateValue> start;
  std::optional<MoneyValue> opening;
  bool closed = false;
};

std::optional<Date> row_date(const Word& month, const Word& day, const std::optional<DateValue>& end);
// One table page read into `reading` (rows, the table's opening control, findings,
// exclusions); the summary's controls must already be in it.
void read_page(const PageWords& page, const std::vector<Line>& lines, const Columns& columns,
               const std::optional<DateValue>& end, PageState& state, reader_kit::Reading& reading);

std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::bmo_business_statement
