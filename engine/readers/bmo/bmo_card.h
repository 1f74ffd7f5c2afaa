#pragma once
// BMO Mastercard statements in their two layout generations, read by one class: "g1"
// prints "Summary of your account" with its summary panel on the left of page 1, "g2"
// prints "Statement Date" with the panel on the right. The five instances the registry
// lists, and the steps the tests drive.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/readers/reader.h"

namespace cw::bmo_card {

inline constexpr std::string_view GENERATION_SUMMARY = "g1";
inline constexpr std::string_view GENERATION_STATEMENT_DATE = "g2";

inline constexpr double LINE_TOLERANCE = 2.0;
inline constexpr double LINE_TOLERANCE_OCR = 5.0;
inline constexpr double MARKER_TOLERANCE = 4.0;
inline constexpr double G1_PANEL_FRACTION = 0.6;
inline constexpr double G2_PANEL_FRACTION = 0.58;
inline constexpr double MASTHEAD_FRACTION = 0.85;
inline constexpr double AMOUNT_LEFT = 25.0;
inline constexpr double AMOUNT_RIGHT = 20.0;
inline constexpr double CR_GAP = 8.0;
inline constexpr double DATE_SLACK = 8.0;
inline constexpr double WRAP_SLACK = 12.0;
inline constexpr double CAPTION_GAP = 14.0;
inline constexpr double EARNED_SLACK = 6.0;

inline constexpr std::string_view PERIOD_RULE = "date.bmo_card_mmm_d_yyyy_range";
inline constexpr std::string_view DATE_RULE = "date.bmo_card_posting_mmm_d_in_period";
inline constexpr std::string_view EXCLUDE_COMPONENT = "bmo_card.summary_component_not_bound";
inline constexpr std::string_view EXCLUDE_PANEL = "bmo_card.credit_box_or_payment_stub";
inline constexpr std::string_view EXCLUDE_REWARDS = "bmo_card.rewards_panel";
inline constexpr std::string_view EXCLUDE_RATE_TABLE = "bmo_card.interest_rate_box";
inline constexpr std::string_view EXCLUDE_SECTION_TOTAL = "bmo_card.section_subtotal";
inline constexpr std::string_view EXCLUDE_EARNED = "bmo_card.cash_back_earned";
inline constexpr std::string_view EXCLUDE_NOTICE = "bmo_card.notice_page_prose";

using Line = std::vector<Word>;

// One page's table, calibrated from its caption line.
struct Table {
  double date_x0;
  double description_x0;
  double amount_x0;
  double amount_x1;
  // The line's money-shaped words wholly inside the amount column.
  std::vector<Word> amount_words(const Line& line) const;
};

// A leading row date: month text, day text and the words it was read from.
struct RowDate {
  std::string month;
  std::string day;
  std::vector<Word> words;
};

// What the summary panel of a statement's first page yields.
struct Summary {
  std::vector<ReadControl> controls;
  std::vector<Exclusion> excluded;
  std::vector<std::string> used;
  std::vector<ReadFinding> findings;
};

struct BmoMastercard {
  std::string id;
  std::string generation;
  std::set<Acquisition> acquisitions;
  SupportStatus status;

  double detect(const WordDocument& document) const;
  std::vector<ParsedStatement> read(const WordDocument& document) const;

  bool in_panel(const Word& word, double width) const;
  std::vector<Line> panel_lines(const std::vector<Word>& words, double width, std::string_view acquisition) const;
  // The statement's first page as lines. On a recognised page the panel and the boxes
  // beside it stand a few points apart, within the route's line tolerance: until the
  // table opens, each side of the panel bound is grouped into lines on its own, so a
  // figure never takes its label from the other side's line.
  std::vector<Line> first_page_lines(const PageWords& page, std::string_view acquisition) const;
  bool summary_repeated(const std::vector<Word>& words, double width, std::string_view acquisition) const;
  Summary summary(const std::vector<Word>& words, double width, std::string_view acquisition, int page) const;
  bool panel(const Line& line, const std::vector<Word>& figures, double width, std::vector<Exclusion>& excluded) const;
  ParsedStatement read_pages(const std::vector<PageWords>& pages, std::string_view acquisition) const;

  // The instance as the registry holds it.
  Reader reader() const;
};

std::vector<Line> lines(const std::vector<Word>& words, std::string_view acquisition);
std::string label(const Line& line);
std::optional<TextValue> institution(const PageWords& first, std::string_view acquisition);
std::optional<Table> captions(const Line& line, const Line& above);
std::vector<RowDate> dates(const Line& line);
void row(const Line& line, const Table& table, int page, const std::optional<Date>& start,
         const std::optional<Date>& end, std::vector<ReadRow>& rows, std::vector<ReadFinding>& findings);
void continuation(const Line& line, const Table& table, int page, std::vector<ReadRow>& rows);
std::vector<std::pair<int, int>> markers(const PageWords& page, std::string_view acquisition);
bool pages_complete(const std::vector<PageWords>& pages, std::string_view acquisition);
ReadIdentity identity(const std::vector<PageWords>& pages, std::string_view acquisition);

extern const BmoMastercard READER;
extern const BmoMastercard OCR_READER;
extern const BmoMastercard ROUTE_READER;
extern const BmoMastercard G2_OCR_READER;
extern const BmoMastercard G2_ROUTE_READER;

// The registry's records of the five instances.
extern const Reader REGISTERED_READER;
extern const Reader REGISTERED_OCR_READER;
extern const Reader REGISTERED_ROUTE_READER;
extern const Reader REGISTERED_G2_OCR_READER;
extern const Reader REGISTERED_G2_ROUTE_READER;

}  // namespace cw::bmo_card
