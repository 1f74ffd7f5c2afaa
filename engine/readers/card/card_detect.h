#pragma once
// How surely a document is a card statement on the template, from its first page:
// the table header, the bank's product line and period, and the balance box.
#include <set>
#include <string>

#include "engine/core/regex.h"
#include "engine/model/words.h"
#include "engine/readers/card/card_layout.h"
#include "engine/readers/card/card_page.h"

namespace cw::card {

// The balance box's heading, ending a line (the panel shares heights with the table).
const Regex& BOX_PATTERN();

// Whether some printed line of the page, both columns, ends with the box heading.
bool has_box(const PageWords& page, double tolerance);

// 1.0 when the first page carries all four marks, else half a point per mark over
// four, so a partial match never reaches the detection threshold. 0.0 for a document
// without pages or of an acquisition the reader does not declare.
double detect(const CardLayout& layout, const std::set<Acquisition>& acquisitions, const WordDocument& document);

// The words of the page at or left of the split after the header's amount caption;
// every word where there is no header.
std::vector<Word> left_column(const PageWords& page, const std::optional<Header>& header);

}  // namespace cw::card
