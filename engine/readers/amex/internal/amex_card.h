#pragma once
// The Amex card reader's steps: line tolerance and summary labels, the identity, the
// account summary, the two leading row dates, the transaction rows with their payments
// section, and the pages and lines outside the tables. Each is a function of its
// arguments; only `Rows` carries state, for one statement.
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
#include "engine/readers/kit/reading.h"

namespace cw::amex_card {

using Line = std::vector<Word>;

inline constexpr double LINE_TOLERANCE = 2.0;
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
// How far a figure's right edge may lie from the amount caption's and still stand in
// the column.
inline constexpr double RIGHT_EDGE_SLACK = 5.0;
// The summary panel's right bound, as a share of the page width.
inline constexpr double SUMMARY_PANEL_FRACTION = 0.52;
// The widest gap between two words that read as one figure together.
inline constexpr double SPLIT_GAP = 3.0;
// How far below its figure line a line of dates alone may stand and still join it.
inline constexpr double DATE_LINE_DROP = 6.0;
// How far left of the Details caption a continuation line may start.
inline constexpr double CONTINUATION_LEAD = 6.0;
// How far below the caption line's bottom a line still stands above the table.
inline constexpr double ABOVE_TABLE_SLACK = 1.0;

inline constexpr std::string_view INSTITUTION = "amex";
inline constexpr std::string_view INSTITUTION_NAME = "American Express";
inline constexpr std::string_view PREVIOUS = "Previous Balance";
inline constexpr std::string_view NEW = "New Balance";
inline constexpr std::string_view PAYMENTS = "Payments";
inline constexpr std::string_view OTHER_CREDITS = "Other Credits";

inline constexpr std::string_view TEXT_RULE = "text.as_printed";
inline constexpr std::string_view PERIOD_RULE = "date.amex_mmm_d_yyyy";
inline constexpr std::string_view DATE_RULE = "date.amex_posting_mmm_d_in_period";

inline constexpr std::string_view EXCLUDE_COMPONENT = "amex.summary_component_not_bound";
inline constexpr std::string_view EXCLUDE_PAYMENTS_UNBOUND = "amex.payments_not_the_debit_total";
inline constexpr std::string_view EXCLUDE_PANEL = "amex.limit_due_or_stub_panel";
inline constexpr std::string_view EXCLUDE_SECTION_TOTAL = "amex.section_subtotal";
inline constexpr std::string_view EXCLUDE_REWARDS = "amex.membership_rewards_page";
inline constexpr std::string_view EXCLUDE_RATE_TABLE = "amex.interest_rate_table";
inline constexpr std::string_view EXCLUDE_NOTICE = "amex.notice_page_prose";
inline constexpr std::string_view EXCLUDE_DEBIT_NOTICE = "amex.preauthorised_payment_notice";

inline constexpr std::string_view SUMMARY_NOT_FOUND = "summary_not_found";
inline constexpr std::string_view SUMMARY_LINE_UNREADABLE = "summary_line_unreadable";
inline constexpr std::string_view FIGURE_ABOVE_TABLE = "figure_above_table";
inline constexpr std::string_view PAYMENTS_TOTAL_DISAGREES = "payments_total_repeat_disagrees";

// The layout's patterns, compiled once.
struct Patterns {
  Regex month;
  Regex day;
  Regex box_date;
  Regex institution;
  Regex product;
  Regex account;
  Regex period;
  Regex summary_heading;
  Regex summary_line;
  Regex operator_word;
  Regex header;
  Regex section_total;
  Regex panel_labels;
  Regex rewards_page;
  Regex rewards_row_date;
  Regex rewards_caption;
  Regex notice_page;
  Regex rate_table_line;
  Regex comma_shape;
  Regex debit_notice;
  Regex payments_heading;
  Regex other_section;
  Regex payments_total;
};
const Patterns& patterns();

// The line tolerance of the document's route: wider where OCR boxed the words.
double tolerance(const WordDocument& document);
// The words before the line's first figure, a leading Less, Plus or Equals dropped,
// when they read as a label: a capital, then letters and spaces only.
std::optional<std::string> label(const Line& line);

ReadIdentity identity(const WordDocument& document, double tolerance);

// The account summary of page 1.
struct Summary {
  std::vector<ReadControl> controls = {};
  std::vector<Exclusion> excluded = {};
  // The figure words of every panel line read, whatever became of them.
  std::set<SharedText> used = {};
  std::vector<ReadFinding> findings = {};
  // The Payments line: its value and its label words.
  std::optional<std::pair<MoneyValue, std::vector<Word>>> payments = std::nullopt;
  // An Other Credits line was read, and it prints zero.
  bool other_credits_nil = false;
};
// The line at `index` with the words the grouping gave to the line above though they
// lie nearer this line's first word: the candidate for the table's caption line.
Line caption_candidate(const std::vector<Line>& lines, std::size_t index, double tolerance);

// The line's words within the summary panel (left of its edge).
Line summary_panel(const Line& line, double width);
Summary summary(const std::vector<Line>& lines, double width);

// The two dates a row line starts with: transaction, then posting.
struct Dates {
  std::string posting_month;
  std::string posting_day;
  std::vector<Word> transaction_words;
  std::vector<Word> posting_words;
  // How many leading words the dates take: 4 (month, day, month, day) or 2 (two boxes).
  std::size_t width;
};
std::optional<Dates> date_words(const Line& line);
// The posting date placed in the printed period, or none with the reason.
std::pair<std::optional<Date>, std::string_view> row_date(std::string_view month, std::string_view day,
                                                          const Date& start, const Date& end);

// Each line of dates alone joined to the figure line printed just above it.
std::vector<Line> join_date_lines(const std::vector<Line>& lines, double edge);
// Whether two adjacent words, joined, read as one figure.
bool split_figure(const std::vector<Word>& words);
// The line's words that carry a digit and are not in `used`.
std::vector<Word> digit_words(const Line& line, const std::set<SharedText>& used = {});

// The rows of one statement and its payments section, across every transaction page.
struct Rows {
  std::optional<Date> start;
  std::optional<Date> end;
  bool in_payments = false;
  bool payments_closed = false;
  std::optional<MoneyValue> payments_total = std::nullopt;
  int payment_section_credits = 0;
  int debits_outside_payments = 0;

  // One body line: a row, a continuation, a section heading or subtotal, a finding, or
  // nothing. Rows, exclusions and findings go to `reading`.
  void line(const Line& line, int page, double edge, double details_x0, reader_kit::Reading& reading);
};

// A page outside the transaction tables (or page 1 above its table): every figure line
// excluded by its own label or its page's, else one "page_not_read". Whether the page
// is a notice page.
bool other_page(int number, const std::vector<Line>& lines, const std::set<SharedText>& used,
                reader_kit::Reading& reading, bool continued_notice = false);
// Every money-shaped part of the words has a comma for its decimal mark, and there is one.
bool comma_shapes_only(const std::vector<Word>& words);

}  // namespace cw::amex_card
