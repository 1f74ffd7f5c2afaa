#pragma once
// What the Scotiabank Visa reader knows of its layout: the identity as running text,
// page 1's panel beside the table, rows grouped by card with their sub-totals, a
// payment or return marked by a trailing minus, a barcode down the left margin.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/scotia/scotia_visa.h"

namespace cw::scotia_visa {

using Line = std::vector<Word>;
using Lines = std::vector<Line>;

inline constexpr double LINE_TOLERANCE = 2.0;
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
// Words left of this are the barcode.
inline constexpr double LEFT_MARGIN = 40.0;
// How far either side a row figure's right edge may lie from the amount caption's.
inline constexpr double RIGHT_EDGE_SLACK = 4.0;
// How far either side a posting date (or a continuation's first word) may start from its column.
inline constexpr double DATE_SLACK = 6.0;
// The widest gap between a figure's right edge and the "-" word that signs it.
inline constexpr double SIGN_GAP = 2.0;
// The panel edge lies this far right of the amount caption's right edge.
inline constexpr double PANEL_GAP = 6.0;
// Where page 1's panel starts, for detection.
inline constexpr double PANEL_X = 370.0;
inline constexpr int DETECT_MARKS = 4;
// How far below its row a continuation line may start.
inline constexpr double CONTINUATION_DROP = 12.0;

inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view PERIOD_RULE = "date.scotia_visa_mmm_d_yyyy";
inline constexpr std::string_view DATE_RULE = "date.scotia_visa_post_mmm_d_in_period";
inline constexpr std::string_view INSTITUTION_RULE = "text.scotia_legal_name";
inline constexpr std::string_view EXCLUDE_COMPONENT = "scotia_visa.summary_component_not_bound";
inline constexpr std::string_view EXCLUDE_PANEL = "scotia_visa.account_panel";
inline constexpr std::string_view EXCLUDE_RATES = "scotia_visa.interest_rate_or_points";
inline constexpr std::string_view EXCLUDE_SUBTOTAL = "scotia_visa.card_subtotal";
inline constexpr std::string_view EXCLUDE_SIDE_UNREADABLE = "scotia_visa.row_side_not_in_text_layer";
inline constexpr std::string_view EXCLUDE_REWARDS = "scotia_visa.rewards_box";
inline constexpr std::string_view EXCLUDE_INTEREST_DETAIL = "scotia_visa.interest_by_balance_type";

inline constexpr const MonthMap& MONTHS = MONTHS_TITLE;

inline constexpr std::string_view SUMMARY_LINE_UNREADABLE = "summary_line_unreadable";
inline constexpr std::string_view SUMMARY_LINE_REPEATED = "summary_line_repeated";
inline constexpr std::string_view FIGURE_NOT_READ = "figure_not_read";
inline constexpr std::string_view CARD_SUBTOTAL_UNREADABLE = "card_subtotal_unreadable";
inline constexpr std::string_view FIGURE_ABOVE_TABLE = "figure_above_table";
inline constexpr std::string_view CARD_CREDITS_SUBTOTAL_NOT_READ = "card_credits_subtotal_not_read";
inline constexpr std::string_view ROW_SIGN_NOT_IN_TEXT_LAYER = "row_sign_not_in_text_layer";
inline constexpr std::string_view ROW_DATE_UNREADABLE = "row_date_unreadable";
inline constexpr std::string_view NO_TRANSACTION_PAGE = "no_transaction_page";

const Regex& PERIOD();
const Regex& ACCOUNT();
const Regex& PRODUCT();
const Regex& NAME();
const Regex& INTEREST_BLOCK();
const Regex& REWARDS_LINE();
const Regex& ROW_DATE();
const Regex& REF();
const Regex& SUBTOTAL();
const Regex& CARD_HEADING();
const Regex& PANEL();
// The text layer's summary, each operator printed; the refused-text route's, where
// recognition may drop them.
const SummaryTable& SUMMARY();
const SummaryTable& SUMMARY_OCR();

// Detection and its line functions.
Lines lines_of(const std::vector<Word>& words, double tolerance);
std::string label(std::string_view text);
int page_one_marks(const WordDocument& document, double tolerance, const SummaryTable& summary);
double detect(const WordDocument& document, const std::set<Acquisition>& acquisitions, double tolerance,
              const SummaryTable& summary);
bool could_detect(const WordDocument& first, const std::set<Acquisition>& acquisitions, double tolerance,
                  const SummaryTable& summary);

ReadIdentity identity(const WordDocument& document, double tolerance);

// Page 1's summary and the account panel; both append to the caller's lists.
bool summary_line(const Line& line, const SummaryTable& summary, std::vector<ReadControl>& controls,
                  std::vector<Exclusion>& excluded, std::vector<ReadFinding>& findings);
void panel_line(const Line& line, const std::vector<Word>& figures, int page, std::vector<Exclusion>& excluded,
                std::vector<ReadFinding>& findings);

// The columns of a transaction page, from its caption line.
struct Table {
  double amount_x1;
  double post_x0;
  double details_x0;
};
std::optional<Table> table_of(const Line& header);

struct Card {
  int signed_rows = 0;
  std::optional<Decimal> credit_subtotal = std::nullopt;
  bool credits_read = false;
  int rows = 0;
  bool operator==(const Card&) const = default;
};

struct State {
  std::vector<ReadRow> rows = {};
  std::vector<Card> cards = {Card{}};
  std::vector<std::size_t> card_of = {};
};

std::pair<std::optional<Date>, std::string_view> row_date(std::string_view month, std::string_view day,
                                                          const Date& start, const Date& end);
void row(const Line& line, const std::vector<Word>& figures, const Table& table, int page,
         const std::optional<Date>& start, const std::optional<Date>& end, State& state,
         std::vector<Exclusion>& excluded, std::vector<ReadFinding>& findings);
void wraps(const Lines& lines, const Line& header, const Table& table, State& state, int page);

// The one statement of the input.
std::vector<ParsedStatement> read(const WordDocument& document, double tolerance, const SummaryTable& summary);

}  // namespace cw::scotia_visa
