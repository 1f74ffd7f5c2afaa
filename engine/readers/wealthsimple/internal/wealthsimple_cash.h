#pragma once
// The Wealthsimple "Cash monthly statement": the title and the period in the right-hand
// block of page 1, "Account number:" and its digits, two dated balances ("NOV 1
// BALANCE", "NOV 30 BALANCE") each with its figure below, and an Activity table of ISO
// dates, a signed amount and a running balance, under a caption line repeated on every
// page that holds rows. Every page prints "Page n of m" in its footer. No totals and no
// counts are printed: the two balances and the running balance are the controls.
// Captions, dates and markers are matched on compact text, so they read alike however
// recognition boxed or spaced them.
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/date.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/reading.h"
#include "engine/readers/wealthsimple/wealthsimple_cash.h"

namespace cw::wealthsimple_cash {

using Line = std::vector<Word>;

inline constexpr double LINE_TOLERANCE = 5.0;
// How far a figure's right edge may stand from its column caption's right edge.
inline constexpr double COLUMN_SLACK = 10.0;
// How far left of the amount caption the figure zone begins.
inline constexpr double AMOUNT_ZONE_LEAD = 5.0;
// The greatest gap between a balance caption and its figure below it.
inline constexpr double CAPTION_GAP = 25.0;
// A drop greater than this between consecutive table lines ends the page's table.
inline constexpr double TABLE_GAP = 60.0;
// Left edges beyond this belong to the right-hand block that prints title and period.
inline constexpr double RIGHT_BLOCK_X0 = 250.0;
// The date zone ends this far left of the DESCRIPTION caption.
inline constexpr double DATE_ZONE_MARGIN = 2.0;
// The posted-date column begins this far left of the POSTED DATE caption.
inline constexpr double POSTED_MARGIN = 5.0;

inline constexpr const MonthMap& MONTHS = MONTHS_UPPER;

inline constexpr std::string_view DATE_RULE = "date.iso_posted_date";
inline constexpr std::string_view PERIOD_RULE = "date.wealthsimple_mmm_d_to_mmm_d_yyyy";
inline constexpr std::string_view TEXT_RULE = "text.as_printed";

inline constexpr std::string_view SUMMARY_CAPTION_OUTSIDE_PERIOD = "summary_caption_outside_period";
inline constexpr std::string_view SUMMARY_LINE_UNREADABLE = "summary_line_unreadable";
inline constexpr std::string_view WORD_BETWEEN_ZONES = "word_between_zones";
inline constexpr std::string_view GRAMMAR = "grammar";

// The Activity table's column edges on one page, from its caption line.
struct Columns {
  double posted_x0;
  double description_x0;
  double amount_zone_x0;
  double amount_x1;
  double balance_x1;
  bool operator==(const Columns&) const = default;
};

// One read of one document: the kit's gathering plus whether the line last read on the
// current page was a row (or its continuation), which a description line may join.
struct CashReading {
  reader_kit::Reading reading = {};
  bool after_row = false;
};

// A dated balance caption: its words, month and printed day.
struct BalanceCaption {
  std::vector<Word> words;
  int month;
  int day;
};

// The lowest "Page n of m" the lines print (searched from the bottom up), or none.
std::optional<PageMarker> page_of(const std::vector<Line>& lines);

ReadIdentity identity(const std::vector<Line>& lines);

// The line's dated balance captions, left to right; none where a box is shared by two.
std::vector<BalanceCaption> captions(const Line& line);
void summary(int page, const std::vector<Line>& lines, const std::optional<Date>& start,
             const std::optional<Date>& end, CashReading& reading);

std::optional<Columns> header(const Line& line);
std::optional<Date> iso(const std::vector<Word>& words);
void read_page(int page, const std::vector<Line>& lines, CashReading& reading);

double detect(const WordDocument& document);
std::vector<ParsedStatement> read(const WordDocument& document);

}  // namespace cw::wealthsimple_cash
