#pragma once
// The Wealthsimple Investments monthly account statement, of which only the cash
// ledger is read. Page 1: the title line ending in "ACCOUNT" above "All figures in $CAD
// unless otherwise noted.", the caption row "Account No. | <type> | Statement Period"
// with its values below, the allocation and holdings tables (their figures excluded by
// name), and "Portfolio Cash": four control captions each followed by its figure, beside
// a breakdown of cash in and out by kind whose figures are excluded by name. The
// Activity table "Date | Transaction | Description | Debit ($) | Credit ($) | Balance
// ($)" may start on any page; every row prints all three figures, the side not taken
// as "$0.00". Every page prints its marker n/m near its top.
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/date.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/reading.h"
#include "engine/readers/wealthsimple/wealthsimple_investment.h"

namespace cw::wealthsimple_investment {

using Line = std::vector<Word>;

inline constexpr double LINE_TOLERANCE = 5.0;
// The figure zone begins this far left of the header word that starts with "Debit".
inline constexpr double FIGURE_ZONE_LEAD = 25.0;
// The most by which the first line of a two-line component caption lies above its second.
inline constexpr double SPLIT_CAPTION_GAP = 15.0;
// How many lines from the top of a page are searched for the page marker.
inline constexpr std::size_t PAGE_MARKER_LINES = 3;
// Horizontal slack of a split caption's head and of a description continuation; a word
// starting more than this left of the description column lies in the date column.
inline constexpr double CONTINUATION_SLACK = 8.0;
inline constexpr double TABLE_GAP = 60.0;

inline constexpr std::string_view CASH_HEADING = "PortfolioCash";
inline constexpr std::array<std::string_view, 2> ALLOCATION_CAPTIONS = {"MarketValue", "%ofMarket"};
inline constexpr std::string_view ALLOCATION_CLOSE = "TotalPortfolio";
inline constexpr std::array<std::string_view, 3> HOLDINGS_CAPTIONS = {"Symbol", "TotalQuantity", "Market"};
inline constexpr std::string_view HOLDINGS_CLOSE = "Total";
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> CONTROL_CAPTIONS = {{
    {"LastStatementCashBalance", OPENING_BALANCE},
    {"TotalCashPaidIn", TOTAL_CREDITS},
    {"TotalCashPaidOut", TOTAL_DEBITS},
    {"ClosingCashBalance", CLOSING_BALANCE},
}};
inline constexpr std::array<std::string_view, 11> COMPONENT_CAPTIONS = {
    "Deposits", "Proceedsfromsales", "Dividends",         "InterestEarned", "Other", "Fees",
    "Taxes",    "InterestPaid",      "CostofInvestments", "Withdrawals",    "Contributions(yeartodate):"};
// A component caption printed over two lines: the word before the figure, and the head
// printed on the line above it.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> COMPONENT_SPLIT = {{
    {"sales", "Proceedsfrom"},
    {"Investments", "Costof"},
}};

inline constexpr std::string_view EXCLUDE_ALLOCATION = "wealthsimple_allocation_market_value";
inline constexpr std::string_view EXCLUDE_HOLDINGS = "wealthsimple_holdings_market_value";
inline constexpr std::string_view EXCLUDE_COMPONENT = "wealthsimple_cash_flow_component";

inline constexpr std::string_view DATE_RULE = "date.iso_before_transaction_code";
inline constexpr std::string_view PERIOD_RULE = "date.iso_period_pair";
inline constexpr std::string_view TEXT_RULE = "text.as_printed";
inline constexpr std::string_view TEXT_AFTER_DATE = "text.as_printed_after_row_date";

inline constexpr std::string_view SUMMARY_LINE_AMBIGUOUS = "summary_line_ambiguous";
inline constexpr std::string_view SUMMARY_LINE_UNREADABLE = "summary_line_unreadable";

// One read of one document: the kit's gathering plus whether any page showed the
// activity header.
struct InvestmentReading {
  reader_kit::Reading reading = {};
  bool activity_seen = false;
};

// A Portfolio Cash control line: its control id, caption words and figure word.
struct ControlLine {
  std::string_view control_id;
  std::vector<Word> caption;
  Word figure;
};

// The activity table's figure zone edge and description column edge.
struct ActivityColumns {
  double zone;
  double description_x0;
};

std::optional<PageMarker> page_of(const std::vector<Line>& lines);
ReadIdentity identity(const std::vector<Line>& lines);

void read_page(int page, const std::vector<Line>& lines, bool first, InvestmentReading& reading);
std::optional<ControlLine> control_caption(const Line& line);

std::optional<ActivityColumns> header(const Line& line);
void read_activity(int page, const std::vector<Line>& lines, InvestmentReading& reading);

double detect(const WordDocument& document);
std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::wealthsimple_investment
