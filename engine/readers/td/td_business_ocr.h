#pragma once
// TD "Statement of Account" business chequing pages read from OCR boxes: a scan or
// image, or a PDF whose text layer was refused. One scanned file may hold many
// monthly statements; each transaction page calibrates its own date column from the
// dates it prints, since a scan shifts the table sideways from page to page.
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
#include "engine/readers/reader.h"
#include "engine/readers/td/td_rules.h"

namespace cw::td_business_ocr {

// A recognised box taller than this is the page's barcode, not text.
inline constexpr double BARCODE_HEIGHT = 40.0;
inline constexpr double LINE_TOLERANCE = 3.5;
// The fewest date boxes from which a date column is calibrated.
inline constexpr std::size_t MIN_DATES = 3;
// A fraction of the date column's width: how far a credit may stop short of it.
inline constexpr double DATE_REACH = 0.25;
using td::DATE_RULE;
inline constexpr std::string_view TEXT_RULE = TEXT_AS_PRINTED;
using td::PERIOD_RULE;
inline constexpr const MonthMap& MONTHS = MONTHS_UPPER;

using td::EXCLUDE_ABOVE_TABLE;
using td::EXCLUDE_FOOTER;
inline constexpr std::string_view EXCLUDE_CHEQUE_IMAGES = "td.cheque_image_page";

inline constexpr std::string_view DATE_COLUMN_NOT_FOUND = "date_column_not_found";
inline constexpr std::string_view PAGE_CONTROL_MISSING = "page_control_missing";
inline constexpr std::string_view ROW_DATE_UNREADABLE = "row_date_unreadable";

using Line = std::vector<Word>;
using Period = std::pair<Date, Date>;
// The date column's left and right edges.
using Band = std::pair<double, double>;

const Regex& PRODUCT();
const Regex& PERIOD();
const Regex& FORWARD();

// One page prepared for reading: barcode boxes dropped, lines formed, its printed
// "Page n of m" and period picked out.
struct Page {
  PageWords page;
  std::vector<Line> lines;
  std::optional<PageMarker> marker;
  // The first period match in a line's text with its spaces removed.
  std::optional<std::string> period;
};

// One statement while its pages are read.
struct Reading {
  std::vector<ReadRow> rows = {};
  std::vector<ReadControl> controls = {};
  std::vector<ReadFinding> findings = {};
  std::vector<Exclusion> excluded = {};
  std::vector<int> transaction_pages = {};

  void record(std::string_view reason, std::optional<int> page = std::nullopt) {
    findings.push_back(ReadFinding{.reason = std::string(reason), .page = page});
  }
};

// Preparation and the division into statements.
std::vector<Word> page_words(const PageWords& page);
Page prepare(const PageWords& page);
std::vector<ParsedStatement> read(const WordDocument& document);

// One statement: identity from its first page, every page read, markers judged, the
// closing balance from the final row.
ParsedStatement statement(const std::vector<Page>& group);
ReadIdentity identity(const Page& first);
void check_markers(const std::vector<Page>& group, Reading& reading);

// The page table.
bool is_header(const Line& line);
std::optional<double> money_left(const std::vector<Line>& lines);
std::optional<Band> date_band(const std::vector<Line>& table, std::optional<double> money_left);
bool opens_footer(const Line& line, const std::optional<Band>& band);
bool is_cheque_page(const Page& page);
void read_page(const Page& page, const std::optional<Period>& period, Reading& reading, bool after_table);

// The control box.
std::optional<Match> label(const Word& word);
std::set<std::string> control_box(const Page& page, std::string_view label, const Band& band, Reading& reading);

// The transaction line and the module's small leaves.
const Regex& DATE_BOX();
const Regex& DIGIT();
// Where a figure box starts to reach the date column: a quarter of its width left of
// it, never less than 3 points.
double reach(const Band& band);
std::string flat(const Word& word);
// The text without white space at either end.
std::string stripped(std::string_view text);
bool is_figure(const Word& word);
std::optional<int> month(std::string_view token);
std::optional<PrintedDate> printed_row_date(std::string_view raw);

struct LineContext {
  bool forward;
  bool first;
  int number;
  Band band;
  double money_left;
  std::optional<double> debit_right;
  const std::optional<Period>& period;
};
void read_line(const Line& line, const LineContext& context, Reading& reading);

// The scan route and the declared OCR route of a refused text layer.
extern const Reader READER;
extern const Reader ROUTE_READER;

}  // namespace cw::td_business_ocr
