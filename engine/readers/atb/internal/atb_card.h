#pragma once
// The ATB BusinessCard reader's own parts. Page 1 prints the title, the period, the
// masked account number, the product, a summary box from "Your previous balance" to
// "Your new balance", a credit box and a payment stub naming "ATB Financial"; the
// transactions stand in section tables under "Date Posted", "Description" and
// "Amount ($)"; a margin barcode runs down the right edge. Captions and labels are
// matched on a line's text, its words joined by one space.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/model/words.h"
#include "engine/readers/atb/atb_card.h"
#include "engine/readers/contract.h"
#include "engine/readers/kit/reading.h"

namespace cw::atb_card {

using Line = std::vector<Word>;

inline constexpr std::string_view PREVIOUS = "Your previous balance";
inline constexpr std::string_view NEW = "Your new balance";
inline constexpr std::string_view TOTAL_PAYMENTS = "Total payments and credits";
inline constexpr std::string_view INTEREST = "Interest charges";
inline constexpr double LINE_TOLERANCE = 2.0;
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
// A word starting at or beyond this share of the page width is the margin barcode.
inline constexpr double BARCODE_X = 0.97;
// How far a figure's right edge may lie from the amount caption's.
inline constexpr double RIGHT_EDGE_SLACK = 5.0;
// How far the first date word may start from the table's date edge.
inline constexpr double DATE_SLACK = 6.0;
// A wrapped description line starts this far right of the date edge, and this far
// left of the amount caption's right edge, at least.
inline constexpr double WRAP_INDENT = 40.0;
inline constexpr double WRAP_RIGHT = 150.0;
// The summary box ends at this share of the page width.
inline constexpr double SUMMARY_PANEL_FRACTION = 0.66;
// A payment received on the previous statement's date may be dated this many days
// before the period start.
inline constexpr int PRE_PERIOD_DAYS = 31;

inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view PERIOD_RULE = "date.atb_card_mmm_d_to_mmm_d_yyyy";
inline constexpr std::string_view DATE_RULE = "date.atb_card_posted_mmm_dd_in_period";
inline constexpr std::string_view EXCLUDE_COMPONENT = "atb_card.summary_component_not_bound";
inline constexpr std::string_view EXCLUDE_PANEL = "atb_card.credit_box_or_payment_stub";
inline constexpr std::string_view EXCLUDE_SECTION_TOTAL = "atb_card.section_subtotal";
inline constexpr std::string_view EXCLUDE_INTEREST = "atb_card.interest_section_nil";
inline constexpr std::string_view EXCLUDE_PAYMENTS_UNBOUND = "atb_card.payments_total_not_the_debit_total";

// This layout's read findings (the shared ones are the contract's and the kit's).
inline constexpr std::string_view SUMMARY_NOT_FOUND = "summary_not_found";
inline constexpr std::string_view SUMMARY_LINE_UNREADABLE = "summary_line_unreadable";
inline constexpr std::string_view ROW_DATE_UNREADABLE = "row_date_unreadable";
inline constexpr std::string_view INTEREST_NOT_ITEMISED = "interest_charge_not_itemised";
inline constexpr std::string_view FIGURE_NOT_READ = "figure_not_read";
inline constexpr std::string_view PAYMENTS_TOTAL_REPEAT_DISAGREES = "payments_total_repeat_disagrees";
inline constexpr std::string_view NO_TRANSACTION_PAGE = "no_transaction_page";

// A page's lines at the route's tolerance, the margin barcode left out.
std::vector<Line> lines(const std::vector<Word>& words, double width, std::string_view acquisition);
double detect_on(const WordDocument& document, const std::set<Acquisition>& routes);
ReadIdentity identity(const WordDocument& document);

// The texts of the line's words that are not money-shaped, joined by one space.
std::string label_text(const std::vector<Word>& line);

struct Summary {
  std::vector<ReadControl> controls;
  std::vector<Exclusion> excluded;
  std::set<SharedText> used;
  std::vector<ReadFinding> findings;
  std::optional<Decimal> interest;
  std::optional<std::pair<MoneyValue, std::vector<Word>>> payments_total;
};
Summary summary(const std::vector<Line>& lines, double width);

using Placed = std::pair<std::optional<Date>, std::string_view>;
// One placing rule for a printed month and day: inside the period, else up to 31 days
// before its start.
Placed placed(int month, int day, const Date& start, const Date& end);
Placed row_date(std::string_view text, const Date& start, const Date& end);
std::optional<Date> place(int month, int day, const ReadIdentity& identity, int tail);

// An open transaction table: the amount caption's right edge and the date edge.
struct Table {
  double amount_x1;
  double date_x0;

  void line(const Line& words, const std::string& text, const std::vector<Word>& figures, int page,
            const std::optional<Date>& start, const std::optional<Date>& end, reader_kit::Reading& reading) const;
};
std::optional<Table> captions(const Line& line);

std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::atb_card
