#pragma once
// Small leaves every layout needs: the line tolerance by acquisition, where a line
// stands ("y=" text for a finding), range-checked digit runs and page markers, and
// detection by counted marks.
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/dates.h"

namespace cw::reader_kit {

// One row of a reader's line tolerance table: how far apart, in points, two words'
// bottom edges may lie and still share a line, for one acquisition route.
struct LineTolerance {
  std::string_view acquisition;
  double tolerance;
};
// The tolerance the table gives the acquisition; `otherwise` for a route not in it.
double line_tolerance(std::span<const LineTolerance> table, std::string_view acquisition, double otherwise);

// The lowest bottom edge among the line's words; the line must not be empty.
double lowest_y0(const std::vector<Word>& line);
// "y=" and the line's lowest bottom edge in whole points, an exact half to the even
// neighbour: a finding's location, never its text.
std::string at(const std::vector<Word>& line);

// Decimal digits (any script) as an integer; none for anything else, for nothing, or
// for a run longer than nine digits (an unread marker, never an overflow).
std::optional<int> digits_int(std::string_view digits);
// A printed "n of m" from its two digit groups; none where either does not convert.
std::optional<PageMarker> read_marker(const Match& found, std::size_t number_group = 1,
                                      std::size_t count_group = 2);
// The first marker the pattern finds in the texts, in order (groups 1 and 2).
std::optional<PageMarker> first_marker(const std::vector<std::string>& texts, const Regex& pattern);

// A detection score from the marks a layout counts: every mark present scores 1.0,
// otherwise the share of marks present, times `partial_weight` (a layout that wants a
// partial match to stay well below any threshold weighs it down).
double score_marks(std::initializer_list<bool> marks, double partial_weight = 1.0);

}  // namespace cw::reader_kit
