#pragma once
// The PC Financial Mastercard layout: many monthly statements bound in one input, each
// opening on a page with "Statement date:" and the right-hand "Account summary" panel,
// its numbered pages marked "Page n of m" at the top right and the unnumbered back of
// each sheet belonging to the statement before it. The activity table is read
// geometrically: a row is every word overlapping its posting date's box.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/pcfinancial/pcfinancial_card.h"

namespace cw::pcfinancial_card {

using Line = std::vector<Word>;

inline constexpr double LINE_TOLERANCE = 5.0;
inline constexpr double ROW_OVERLAP = 0.5;
inline constexpr double COLUMN_SLACK = 8.0;
inline constexpr double AMOUNT_SLACK = 8.0;
inline constexpr double PANEL_SLACK = 12.0;
inline constexpr double PANEL_FIGURE_OFFSET = 100.0;
inline constexpr double PRODUCT_BAND = 40.0;
inline constexpr double MARKER_X = 0.7;
inline constexpr double MARKER_Y = 0.75;
inline constexpr double LIMITS_BAND = 40.0;
inline constexpr double INTEREST_EDGE = 3.0;
inline constexpr double INTEREST_HEAD = 40.0;
inline constexpr double PANEL_PAIR_GAP = 14.0;
// How far below the panel caption the card number may stand.
inline constexpr double CARD_NUMBER_BAND = 30.0;

inline constexpr std::string_view INSTITUTION = "President's Choice Financial";
inline constexpr std::string_view STATEMENT_DATE_LOWER = "statementdate:";
inline constexpr std::string_view SUMMARY_LOWER = "accountsummary";
inline constexpr std::string_view PERIOD_CAPTION_LOWER = "statementperiod:";
inline constexpr std::string_view HEADER_LOWER = "dd/mmdd/mmaccountactivityamount";
inline constexpr std::string_view OPENING_LOWER = "previousbalance";
inline constexpr std::string_view CLOSING_LOWER = "statementbalance";
inline constexpr std::string_view AS_OF_LOWER = "asof";
inline constexpr std::string_view INTEREST_CAPTION_LOWER = "interestcharges";
inline constexpr std::string_view LIMITS_CAPTION_LOWER = "summary";

inline constexpr std::string_view EXCLUDE_COMPONENT = "pcfinancial_summary_component";
inline constexpr std::string_view EXCLUDE_PAYMENT_FACT = "pcfinancial_payment_fact";
inline constexpr std::string_view EXCLUDE_LIMITS = "pcfinancial_credit_limits";
inline constexpr std::string_view EXCLUDE_SUBTOTAL = "pcfinancial_subtotal";
inline constexpr std::string_view EXCLUDE_INTEREST = "pcfinancial_interest_table";

inline constexpr std::string_view DATE_RULE = "date.dd_mm_posting_in_period";
inline constexpr std::string_view PERIOD_RULE = "date.mmm_d_yyyy_pair";
inline constexpr std::string_view TEXT_RULE = "text.as_printed";

inline constexpr std::string_view STATEMENT_START_NOT_FOUND = "statement_start_not_found";
inline constexpr std::string_view NO_TRANSACTION_PAGE = "no_transaction_page";
inline constexpr std::string_view SUMMARY_NOT_FOUND = "summary_not_found";
inline constexpr std::string_view SUMMARY_LINE_UNREADABLE = "summary_line_unreadable";

// What one statement's reading gathers; items are only ever appended.
struct Reading {
  std::vector<ReadRow> rows = {};
  std::vector<ReadControl> controls = {};
  std::vector<ReadFinding> findings = {};
  std::vector<Exclusion> excluded = {};
  std::vector<int> transaction_pages = {};
};

// The activity table's column edges on one page, off its caption line.
struct Columns {
  double trans_x0;
  double posting_x0;
  double amount_x1;
  bool operator==(const Columns&) const = default;
};

// A page's "Page n of m".
struct PageOf {
  int n;
  int m;
  bool operator==(const PageOf&) const = default;
};
// Unnumbered (monostate), unreadable (the finding's text) or a read marker.
using Marker = std::variant<std::monostate, std::string, PageOf>;

std::string lower(const std::vector<Word>& words);
std::string lower(const Word& word);
bool is_first_page(const PageWords& page);
std::optional<double> panel_x0(const PageWords& page);
Marker page_of(const PageWords& page);

ReadIdentity identity(const PageWords& page);
void summary(const PageWords& page, Reading& reading);
void facts(const PageWords& page, Reading& reading);
void interest(const PageWords& page, Reading& reading);

std::optional<Columns> header(const Line& line);
bool overlaps(const Word& a, const Word& b);
void activity(const PageWords& page, const ReadIdentity& identity, Reading& reading);
std::variant<ReadRow, ReadFinding> row(int page, const Word& anchor, const std::vector<Word>& words,
                                       const Columns& columns, const ReadIdentity& identity);

ParsedStatement read_statement(const std::vector<const PageWords*>& pages);
std::vector<ParsedStatement> read(const WordDocument& document);
double detect(const WordDocument& document, Acquisition acquisition);

}  // namespace cw::pcfinancial_card
