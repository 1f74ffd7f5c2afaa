#pragma once
// What the Scotiabank business account reader knows of its layout: captions printed
// over their values, a header block on every page, a control box under the summary
// heading and at the foot of every transaction page, and schedule pages whose
// figures are set apart by name.
#include <array>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/reading.h"
#include "engine/readers/scotia/scotia_business_account.h"

namespace cw::scotia_business {

using Line = std::vector<Word>;
using Lines = std::vector<Line>;

// Line tolerances of the two routes, in points.
inline constexpr double LINE_TOLERANCE = 2.0;
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
// How far below its captions a value line may lie; twice it, how far below the
// summary heading the summary box's captions may lie.
inline constexpr double VALUE_LINE_GAP = 20.0;
// Slack between a figure and the caption edge it aligns with.
inline constexpr double CAPTION_ALIGN = 4.0;
// How far left of the "Volume" caption the service charge figures may begin.
inline constexpr double SCHEDULE_COLUMN_LEAD = 20.0;
// How far a date word's left edge may lie from the "Date" caption's.
inline constexpr double DATE_COLUMN_SLACK = 6.0;
inline constexpr int PAGE_ONE_MARKS = 4;

inline constexpr std::string_view SUMMARY_HEADING = "Account Summary for this Period:";
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> BOX_CAPTIONS = {{
    {"No. of Debits", DEBIT_COUNT},
    {"Total Amount - Debits", TOTAL_DEBITS},
    {"No. of Credits", CREDIT_COUNT},
    {"Total Amount - Credits", TOTAL_CREDITS},
}};
inline constexpr std::array<std::string_view, 4> BOX_CAPTION_TEXTS = {
    "No. of Debits", "Total Amount - Debits", "No. of Credits", "Total Amount - Credits"};
inline constexpr std::array<std::string_view, 5> TABLE_CAPTIONS = {
    "Date", "Description", "Withdrawals/Debits ($)", "Deposits/Credits ($)", "Balance ($)"};
inline constexpr std::array<std::string_view, 4> INTEREST_CAPTIONS = {"Date", "Closing Balance ($)", "Yield/Rate",
                                                                      "Calculated Interest ($)"};
inline constexpr std::array<std::string_view, 4> SERVICE_CHARGE_CAPTIONS = {"Item", "Volume", "Rate", "Charge ($)"};
inline constexpr std::array<std::string_view, 2> INTEREST_FIGURE_CAPTIONS = {"Closing Balance ($)",
                                                                             "Calculated Interest ($)"};
inline constexpr std::array<std::string_view, 3> CHARGE_FIGURE_CAPTIONS = {"Volume", "Rate", "Charge ($)"};
inline constexpr std::array<std::string_view, 4> IDENTITY_CAPTIONS = {"Statement Of:", "Account Number:", "From:",
                                                                      "To:"};
inline constexpr std::array<std::string_view, 4> PRODUCTS = {"Business Account", "U.S. Dollar Business Account",
                                                             "Deposit Interest", "Service Charge"};
inline constexpr std::string_view USD_PRODUCT = "U.S. Dollar Business Account";
inline constexpr std::string_view INTEREST_PRODUCT = "Deposit Interest";
inline constexpr std::string_view CHARGE_PRODUCT = "Service Charge";

inline constexpr std::string_view DATE_RULE = "date.scotia_mm_dd_yyyy";
inline constexpr std::string_view PERIOD_RULE = "date.scotia_mmm_dd_yyyy";
inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
inline constexpr std::string_view OCR_MASTHEAD_RULE = "text.ocr_masthead";
inline constexpr std::string_view CURRENCY_RULE = "text.scotia_usd_product_name";
inline constexpr std::string_view EXCLUDE_UNCOLLECTED = "scotia.uncollected_fees_odi_owing";
inline constexpr std::string_view EXCLUDE_OVERDRAFT_NOTE = "scotia.overdraft_interest_note";
inline constexpr std::string_view EXCLUDE_DEPOSIT_DUE = "scotia.overdrawn_deposit_due_note";
inline constexpr std::string_view EXCLUDE_INTEREST_ROW = "scotia.deposit_interest_schedule_row";
inline constexpr std::string_view EXCLUDE_INTEREST_TOTAL = "scotia.deposit_interest_total";
inline constexpr std::string_view EXCLUDE_SERVICE_CHARGE = "scotia.service_charge_schedule";
inline constexpr std::string_view EXCLUDE_SERVICE_CHARGE_NOTICE = "scotia.service_charge_notice";

inline constexpr const MonthMap& MONTHS = MONTHS_TITLE;

// Findings of this layout beyond the kit's.
inline constexpr std::string_view SUMMARY_NOT_FOUND = "summary_not_found";
inline constexpr std::string_view PAGE_BEFORE_SUMMARY = "page_before_summary";
inline constexpr std::string_view SUMMARY_BOX_NOT_FOUND = "summary_box_not_found";
inline constexpr std::string_view TABLE_HEADER_REPEATED = "table_header_repeated";
inline constexpr std::string_view PAGE_ACCOUNT_DIFFERS = "page_account_differs";
inline constexpr std::string_view PAGE_BOX_NOT_FOUND = "page_box_not_found";
inline constexpr std::string_view CONTROL_UNREADABLE = "control_unreadable";
inline constexpr std::string_view BALANCE_FORWARD_REPEATED = "balance_forward_repeated";
inline constexpr std::string_view ROW_BALANCE_UNREADABLE = "row_balance_unreadable";

// Whole-word figure shapes of a table line: two decimals anywhere, or (in the money
// columns) decimals shortened or dropped.
const Regex& MONEY();
const Regex& ZEROS_DROPPED();
const Regex& ROW_DATE();
const Regex& PERIOD_DATE();
const Regex& ACCOUNT();
const Regex& INSTITUTION();
const Regex& LEGAL_NAME();
const Regex& LEGAL_NAME_OCR();
const Regex& CHARGE_NOTICE();
struct Note {
  const Regex& pattern;
  std::string_view rule;
};
// The notes a page may print with one figure, in order of trial.
const std::array<Note, 3>& NOTES();

// A caption line: each caption asked for, in the order asked, with the one word printing it.
using CaptionMap = std::vector<std::pair<std::string, Word>>;
// The words of the value line standing under each caption, in caption order.
using ValuesMap = std::vector<std::pair<std::string, std::vector<Word>>>;

const Word& caption_word(const CaptionMap& captions, std::string_view caption);

std::optional<CaptionMap> captions_of(const Line& line, std::span<const std::string_view> captions);
std::vector<CaptionMap> find(const Lines& lines, std::span<const std::string_view> captions);
ValuesMap values_under(const Lines& lines, const CaptionMap& captions);

struct PageIdentity {
  std::optional<TextValue> product;
  std::optional<TextValue> account;
  std::optional<DateValue> start;
  std::optional<DateValue> end;
};
PageIdentity page_identity(const Lines& lines);

struct BoxRead {
  std::vector<ReadControl> controls;
  std::vector<ReadFinding> findings;
  std::set<SharedText> used;
};
// One control box whose caption line is found: `page` none for the summary box.
BoxRead box(const Lines& lines, const CaptionMap& captions, std::optional<int> page);

// One transaction page: its rows, its box's controls and any openings, its findings
// and the figures of its notes set apart, in reading order.
reader_kit::Reading read_page(int page, const Lines& lines, const CaptionMap& header,
                              const std::set<SharedText>& summary_words, bool first);

// Whether a right-aligned figure stands in one of the named captions' columns.
bool under(const Word& word, const CaptionMap& captions, std::span<const std::string_view> names);
struct OtherPage {
  std::vector<Exclusion> excluded;
  bool unread = false;
};
// A page without the table header: schedule and note figures set apart by name.
OtherPage other_page(const Lines& lines);

// Detection on one route.
int page_one_marks(const WordDocument& document, double tolerance);
double detect(const WordDocument& document, const std::set<Acquisition>& acquisitions, double tolerance,
              const Regex& legal_name);
bool could_detect(const WordDocument& first, const std::set<Acquisition>& acquisitions, double tolerance);

// Every statement of the input, one per summary heading.
std::vector<ParsedStatement> read(const WordDocument& document, double tolerance);

}  // namespace cw::scotia_business
