/*
 * Scores how well the first page fits the layout. The table header is looked for first because its
 * amount column gives the split that keeps panel words out of the product and period lines. The
 * balance box is looked for over the full width instead, as it stands in the panel.
 */
#include "engine/readers/card/card_detect.h"

#include "engine/readers/card/card_page.h"
#include "engine/readers/kit/lines.h"

namespace cw::card {

const Regex& BOX_PATTERN() {
  static const Regex pattern("CALCULATING YOUR BALANCE$");
  return pattern;
}

bool has_box(const PageWords& page, double tolerance) {
  for (const std::vector<const Word*>& line : row_views_by_y(page.words, tolerance)) {
    if (BOX_PATTERN().search(line_text(line))) return true;
  }
  return false;
}

std::vector<Word> left_column(const PageWords& page, const std::optional<Header>& header) {
  if (!header) return page.words;
  const double split = header->amount_x1 + PANEL_GAP;
  std::vector<Word> left;
  for (const Word& word : page.words) {
    // The right edge decides, so a word crossing the split is dropped: with amount_x1 at 400 the
    // split is 408, and a word ending at 409 is left out.
    if (word.x1 <= split) left.push_back(word);
  }
  return left;
}

double detect(const CardLayout& layout, const std::set<Acquisition>& acquisitions, const WordDocument& document) {
  const std::optional<Acquisition> acquisition = from_name<Acquisition>(document.acquisition);
  if (document.pages.empty() || !acquisition || !acquisitions.contains(*acquisition)) return 0.0;
  const double line_tolerance = tolerance(document);
  const PageWords& first = document.pages.front();
  const std::optional<Header> found = header(first, line_tolerance, HEADER_PATTERN());
  // Without a header these are full-width lines, so product and period can still earn their marks.
  const std::vector<std::vector<Word>> left_lines = rows_by_y(left_column(first, found), line_tolerance);

  bool product = false;
  bool period = false;
  for (const std::vector<Word>& line : left_lines) {
    product = product || layout.product.match(line_text(line)).has_value();
    period = period || layout.period(line).has_value();
  }
  const bool box = has_box(first, line_tolerance);
  // A partial match is weighed down to stay well clear of any other layout's threshold.
  return reader_kit::score_marks({found.has_value(), product, period, box}, 0.5);
}

}  // namespace cw::card
