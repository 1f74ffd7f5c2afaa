#pragma once
// Whether the pages a layout numbers are all there, once each and in order. Every
// layout that prints its page numbers declares how (`Reader.page_numbering`); the
// pages are then held to what they print, whatever the layout's own reading found.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/dates.h"
#include "engine/readers/reader.h"

namespace cw {

// Besides STATEMENT_PAGES_MISSING (a number up to m not among the run's pages): a page
// printed twice or moved (a broken run of numbers the run before it printed), or a
// number past the count.
inline constexpr std::string_view STATEMENT_PAGES_OUT_OF_ORDER = "statement_pages_out_of_order";

// The first page number the page prints under the declaration, in line order from the
// top; count 0 where the layout prints no count. None where the page prints none.
std::optional<PageMarker> printed_page_number(const PageWords& page, const PageNumbering& numbering);

// The document's pages cut into numbered runs, each starting where a page prints the
// first number, a new count or a number not past the last one. A run must print its numbers rising one at a time up
// to the count it prints, an unnumbered page (a blank page, a back, an unnumbered
// first page) standing in for at most one number it skips; where every statement on the
// run was read closing on one of its numbered pages (`closed_on`), only the numbers up
// to that page must be there (a page after the closing line holds nothing read). A broken run gives its
// finding to every statement holding one of its pages, or to every statement where
// none holds one; a statement that already carries the same reason is not given it twice.
void hold_to_page_numbers(const Reader& reader, const WordDocument& words, std::vector<ParsedStatement>& statements);

}  // namespace cw
