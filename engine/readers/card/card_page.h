#pragma once
// Page calibration of the card template: the line tolerance by acquisition, the
// table header and its column edges (taken from each page's own header line, never
// from fixed coordinates), a table line's two leading dates, the location a finding
// carries, and the page's own "n OF m" marker.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/kit/lines.h"

namespace cw::card {

// OCR boxes wander more than text-layer glyphs, so the OCR routes group lines looser.
inline constexpr double OCR_LINE_TOLERANCE = 5.0;
inline constexpr double DEFAULT_LINE_TOLERANCE = 4.0;
// The widest gap over which the AMOUNT caption carries on to the next word, and the
// least gap between a TRANSACTION caption and the leftmost DATE caption.
inline constexpr double CAPTION_GAP = 4.0;
// The largest vertical distance between the header line and a date caption.
inline constexpr double CAPTION_DROP = 12.0;
// Added outside the date captions for the table's left edge and the dates' right edge.
inline constexpr double MARGIN_SLACK = 6.0;
// How many leading words of a table line may carry its two dates.
inline constexpr int DATE_WORDS = 4;

// One page's table calibration, in points (origin bottom-left).
struct Header {
  // The lowest bottom edge among the words of the header's printed line.
  double y;
  // The table's left edge: the leftmost date caption less the margin slack.
  double table_x0;
  // The right edge of the two date columns.
  double date_x1;
  // The left edge of the ACTIVITY caption.
  double description_x0;
  // The right edge of the amount column: the AMOUNT caption and what closely follows it.
  double amount_x1;
};

// The AMOUNT caption, in any letter case, split or not.
const Regex& AMOUNT_PATTERN();
// The header line as detection requires it: ACTIVITY DESCRIPTION with one blank.
const Regex& HEADER_PATTERN();
// The header line as reading accepts it: the blank optional.
const Regex& HEADER_READ_PATTERN();
// A table line's two dates: transaction month, day, posting month, day.
const Regex& ROW_DATES_PATTERN();

double tolerance(const WordDocument& document);
std::optional<Header> header(const PageWords& page, double tolerance, const Regex& caption = HEADER_READ_PATTERN());
// For one line's words ordered left to right, the index of the word that ends the
// AMOUNT caption.
std::optional<std::size_t> amount_caption_end(const std::vector<Word>& ordered);

struct DateWords {
  std::vector<Word> words;
  std::optional<Match> match;
};
// A table line's two leading dates; without a match, the leading words that end
// inside the date columns.
DateWords dates(const std::vector<Word>& line, const Header& header);

using reader_kit::at;

// The page's own marker as (page number, page count); (0, 0) where none is read.
std::pair<int, int> marker(const PageWords* page, double tolerance);

using reader_kit::digits_int;

}  // namespace cw::card
