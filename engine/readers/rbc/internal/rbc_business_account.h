#pragma once
// The RBC business account reader's working records and the steps its tests drive:
// calibration, identity, the Account Summary, activity rows, statement assembly and
// the split of a document into statements.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/reading.h"
#include "engine/readers/rbc/rbc_business_account.h"
#include "engine/readers/reader.h"

namespace cw::rbc_business {

using Line = std::vector<Word>;
using Period = std::pair<Date, Date>;

// Line grouping: recognised boxes wander more than text-layer glyphs.
inline constexpr double OCR_LINE_TOLERANCE = 4.0;
inline constexpr double DEFAULT_LINE_TOLERANCE = 2.0;

// Column calibration, in points.
inline constexpr double COLUMN_SLACK = 14.0;
inline constexpr double DESCRIPTION_LEAD = 6.0;
inline constexpr double TABLE_LEFT_SLACK = 12.0;

// Identity: aligned left edges, and the widest gap inside one run of words.
inline constexpr double RUN_ALIGN = 3.0;
inline constexpr double RUN_GAP = 20.0;

inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view PERIOD_RULE = "date.rbc_month_d_yyyy";
inline constexpr std::string_view DATE_RULE = "date.rbc_dd_mon_in_period";

inline constexpr std::string_view EXCLUDE_ABOVE_TABLE = "rbc.above_activity_header";
inline constexpr std::string_view EXCLUDE_TABLE_CLOSING = "rbc.table_closing_line";
inline constexpr std::string_view EXCLUDE_BELOW_TABLE = "rbc.fees_or_interest_below_table";
inline constexpr std::string_view EXCLUDE_DESCRIBED = "rbc.figure_in_description";
inline constexpr std::string_view EXCLUDE_CHEQUE_CAPTION = "rbc.cheque_image_caption";

// Read findings of this layout's own (the shared ones are the kit's).
inline constexpr std::string_view FIGURE_BELOW_TABLE = "figure_below_table";
inline constexpr std::string_view BALANCE_LINE_UNREADABLE = "balance_line_unreadable";
inline constexpr std::string_view FIGURE_OUTSIDE_COLUMNS = "figure_outside_columns";
inline constexpr std::string_view DESCRIPTION_WITHOUT_AMOUNT = "description_without_amount";
inline constexpr std::string_view BALANCE_WITHOUT_ROW = "balance_without_row";
inline constexpr std::string_view ROW_DATE_NOT_PRINTED_ON_PAGE = "row_date_not_printed_on_page";
inline constexpr std::string_view ROW_WITHOUT_DESCRIPTION = "row_without_description";

// One page as the statement boundary rules and the table need it; lines are grouped
// once, and every later step reads the page through them.
struct Page {
  PageWords page;
  std::vector<Line> lines;
  std::optional<Period> period;
  std::vector<Word> period_words;
  bool has_summary;
  std::optional<PageMarker> marker;
};

struct Statement {
  std::vector<Page> pages = {};
};

// One statement's reading; `control_words` are the ids of the words that carry a
// recorded Account Summary figure, which the pages pass over.
struct Reading : reader_kit::Reading {
  std::set<SharedText> control_words = {};
};

// One activity page's column geometry, from its own header line.
struct Columns {
  double description_x0;
  double table_x0;
  double money_x0;
  double debit_x1;
  double credit_x1;
  double balance_x1;
  double header_y;

  // "debit", "credit" or "balance": the one money column whose right edge lies within
  // COLUMN_SLACK of the word's; none where no edge or more than one does.
  std::optional<std::string_view> column(const Word& word) const;
};

// Activity table calibration.
std::optional<Columns> columns(const Line& line);
// Coincident words (same text and box: an overprinted mark) read once.
std::vector<Word> canonical(const std::vector<Word>& words);

// The twelve full month names, title case, as one alternation ("January|...").
const std::string& MONTH_NAME();

// Statement identity.
std::optional<Date> printed_date(std::string_view month, std::string_view day, std::string_view year);
std::pair<std::optional<Period>, std::vector<Word>> period(const std::vector<Line>& lines);
std::optional<TextValue> product(const Line& line, const Word& legal_name);
ReadIdentity identity(const Statement& statement);

// Account Summary controls.
const Regex& OPENING();
bool is_figure(std::string_view text);
void summary(const Page& first, Reading& reading);

// Activity rows.
const Regex& PAGE_MARKER();
std::optional<Date> year(int day, int month, const std::optional<Period>& period);
std::optional<PrintedDate> printed_row_date(std::string_view raw);
// Reads one activity page into the reading; true when the table ended on it.
bool read_page(const Page& page, const Columns& columns, const std::optional<Period>& period, Reading& reading);

// Statement assembly.
ParsedStatement read_statement(const Statement& statement);

// The reader.
double tolerance(const WordDocument& document);
Page page_of(const PageWords& page, double tolerance);
std::vector<Statement> split(std::vector<Page> pages);
std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::rbc_business
