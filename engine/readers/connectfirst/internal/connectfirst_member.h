#pragma once
// The Connect First reader's steps. Every pattern is matched on a line's compact text
// (whitespace removed), since the text layer splits and glues this layout's words
// freely; the words a match overlaps stay the evidence.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw::connectfirst_member {

using Line = std::vector<Word>;

inline constexpr std::string_view READER_ID = "connectfirst-member-statement-g1";
inline constexpr std::string_view INSTITUTION = "connectfirst";
inline constexpr std::string_view INSTITUTION_NAME = "Connect First Credit Union Ltd.";

inline constexpr std::string_view HEADER = "DateDescriptionDebits/Credits/Balance";
inline constexpr std::string_view BALANCE_FORWARD = "BalanceForward";
inline constexpr std::string_view TOTAL_DEBITS_LABEL = "TotalDebits";
inline constexpr std::string_view TOTAL_CREDITS_LABEL = "TotalCredits";
inline constexpr std::string_view NO_ACTIVITY = "Thereisnoactivityforthisaccount.";

inline constexpr double LINE_TOLERANCE = 2.0;
// Page 1's summary of accounts' caption, its words joined and upper-cased.
inline constexpr std::string_view SUMMARY_CAPTION = "SUMMARYOFYOURACCOUNTS";
// How far a figure's right edge may lie from its caption's.
inline constexpr double COLUMN_SLACK = 10.0;
// How far left of the "Debits/" caption the amount zone begins.
inline constexpr double AMOUNT_ZONE_LEAD = 20.0;
// The widest drop from the captions to their second line.
inline constexpr double CAPTION_LINE_GAP = 16.0;
// A heading starts left of this.
inline constexpr double HEADING_MAX_X0 = 80.0;
// A wider drop between table lines ends the table.
inline constexpr double TABLE_GAP = 40.0;
// The widest gap between pieces of one printed date.
inline constexpr double TOUCHING = 0.5;
// Lines starting below this are the page footer.
inline constexpr double FOOTER_Y = 30.0;
// The furthest a table line may start right of the Description caption.
inline constexpr double TABLE_LINE_MAX_INDENT = 20.0;
// Words ending this close left of the Description caption, or further left, are the date.
inline constexpr double DATE_ZONE_MARGIN = 2.0;

inline constexpr std::string_view DATE_RULE = "date.connectfirst_mmmdd_in_period";
inline constexpr std::string_view PERIOD_RULE = "date.connectfirst_mmm_dd_yyyy";
inline constexpr std::string_view TEXT_RULE = "text.as_printed";
inline constexpr std::string_view EXCLUDE_LEADER = "connectfirst.figure_after_dotted_leader";
inline constexpr std::string_view EXCLUDE_UNREAD_LINE = "connectfirst.line_this_statement_did_not_read";
inline constexpr std::string_view EXCLUDE_UNREAD_SECTION = "connectfirst.section_not_read";
inline constexpr std::string_view ACCOUNT_KIND_NOT_READ = "account_kind_not_read";

struct Patterns {
  Regex period;
  Regex member;
  Regex heading;
  Regex institution;
  Regex row_date;
  Regex figure;
  Regex credit_limit;
  Regex leader;
  Regex product_split;
};
const Patterns& patterns();

// The first match in the line's compact text and the words it overlaps.
std::optional<LineMatch> search(const Line& line, const Regex& pattern);

// A table's columns, from its first captions line.
struct Columns {
  double description_x0;
  double amount_zone_x0;
  double out_x1;
  double in_x1;
  double balance_x1;
  bool operator==(const Columns&) const = default;
};
std::optional<Columns> header(const Line& line);

// The page identity: institution, period start and end, member number; what is wrong
// goes to `findings`.
struct PageIdentity {
  std::optional<TextValue> institution;
  std::optional<DateValue> start;
  std::optional<DateValue> end;
  std::optional<TextValue> member;
};
PageIdentity page_identity(const WordDocument& document, std::vector<ReadFinding>& findings);
std::optional<DateValue> period_date(std::string_view month, std::string_view day, std::string_view year,
                                     const std::vector<Word>& words);

// One account section as the walk cut it.
struct Segment {
  int page;
  Columns columns;
  std::vector<Line> table;
};
struct Section {
  std::vector<Word> heading;
  std::string account;
  std::set<SharedText> words = {};
  std::vector<Segment> segments = {};
  std::vector<Line> details = {};
  bool closed = false;
  bool has_table = false;
  std::vector<ReadFinding> findings = {};
};
struct Walk {
  std::vector<Section> sections;
  std::vector<Exclusion> leaders;
  std::vector<ReadFinding> loose;
};
Walk sections(const WordDocument& document);
bool heading_line(const Line& line);
bool caption_second_line(const Line& line, const Line& header_line, const Columns& columns);
bool starts(const Line& line, const Columns& columns, std::string_view label);
std::vector<Exclusion> leader_figures(const Line& line);
std::vector<Line> section_lines(const Section& section);
std::vector<Word> figure_words(const std::vector<Line>& lines);

// One section's tables while they are read.
struct Reading {
  std::vector<ReadRow> rows = {};
  std::vector<ReadControl> controls = {};
  std::vector<ReadFinding> findings = {};
  std::optional<MoneyValue> opening = std::nullopt;
  int totals = 0;
  bool no_activity = false;
  bool after_row = false;
};
using Period = std::pair<std::optional<DateValue>, std::optional<DateValue>>;
void read_table(int page, const Columns& columns, const std::vector<Line>& table, const Period& period,
                Reading& reading, bool first);
std::pair<std::optional<Date>, std::string_view> row_date(const std::vector<Word>& words, const Period& period);
// The closing balance from the final row, or the opening of a section without rows.
void close(Reading& reading);

ParsedStatement statement(const Section& section, const WordDocument& document,
                          const std::optional<TextValue>& institution, const Period& period,
                          const std::vector<ReadFinding>& common, const std::vector<Exclusion>& excluded);

}  // namespace cw::connectfirst_member
