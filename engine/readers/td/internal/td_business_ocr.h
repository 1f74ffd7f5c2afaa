#pragma once
// The TD business chequing OCR reader's own parts, driven by its tests.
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
#include "engine/readers/kit/findings.h"
#include "engine/readers/kit/reading.h"
#include "engine/readers/kit/row_assembly.h"
#include "engine/readers/reader.h"
#include "engine/readers/td/td_business_ocr.h"
#include "engine/readers/td/internal/td_business_layout.h"

namespace cw::td_business_ocr {

// A recognised box taller than this is the page's barcode, not text.
inline constexpr double BARCODE_HEIGHT = 40.0;
// The barcode read as it is printed, one digit a line down the left margin: a box of
// one digit alone whose left edge lies left of this. A page turned a little sets such
// a digit more than the line tolerance below or above its row's figures at the far
// edge of the page, and it would read as a line of its own.
inline constexpr double BARCODE_MARGIN = 40.0;
inline constexpr double LINE_TOLERANCE = 3.5;
// The fewest date boxes from which a date column is calibrated.
inline constexpr std::size_t MIN_DATES = 3;
// A fraction of the date column's width: how far a credit may stop short of it.
inline constexpr double DATE_REACH = 0.25;
using td_business::DATE_RULE;
using td_business::EXCLUDE_ABOVE_TABLE;
using td_business::EXCLUDE_FOOTER;
using td_business::MONTHS;
using td_business::PERIOD_RULE;
using td_business::PRODUCT;
using td_business::TEXT_RULE;
inline constexpr std::string_view EXCLUDE_CHEQUE_IMAGES = "td.cheque_image_page";

using reader_kit::DATE_COLUMN_NOT_FOUND;
using reader_kit::PAGE_CONTROL_MISSING;
using reader_kit::ROW_DATE_UNREADABLE;

using Line = std::vector<Word>;
using Period = std::pair<Date, Date>;
// The date column's left and right edges.
using Band = std::pair<double, double>;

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

using Reading = reader_kit::Reading;

// Preparation and the division into statements. A page's words less its barcode,
// tall boxes and margin digits alike.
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
std::set<SharedText> control_box(const Page& page, std::string_view label, const Band& band, Reading& reading);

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

// The page's columns a table line is classified against: the date column, the left
// edge of the money columns and the median right edge of the debits, where any.
struct Columns {
  Band band;
  double money_left;
  std::optional<double> debit_right;
  // Where the credit column begins, halfway between the right edges of the debit and
  // credit captions; none where the page's captions do not show both.
  std::optional<double> credit_from = std::nullopt;
};
// The credit column's start from the page's caption line (see `Columns`).
std::optional<double> credit_from(const std::vector<Line>& lines);
reader_kit::LineParts classify(const Line& line, const Columns& columns, bool forward);
// The classifier and the steps of a table line; `columns` must outlive it.
reader_kit::RowAssembly assembly(const Columns& columns);

}  // namespace cw::td_business_ocr
