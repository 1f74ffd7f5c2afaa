// Pages without the transaction table: a deposit interest schedule, a service charge
// page, or an account page with short notes. A schedule's figures are set apart only
// on a page whose own header names it, only in its figure columns (or by the total's
// label and the notice's wording); any other figure leaves the page unread.
#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/ocr_words.h"
#include "engine/readers/scotia/internal/scotia_business_account.h"

namespace cw::scotia_business {

// Accounts for the money figures on a page that has no transaction table. The page's product
// decides which schedule to look for, that schedule's caption row fixes where its rows begin and
// which columns hold figures, and each line with figures must then earn an exclusion rule. A
// figure counts as under a caption when it starts right of the caption before it and ends no
// further right than the caption's own end plus CAPTION_ALIGN. Lines that earn no rule mark the
// page unread.
bool under(const Word& word, const CaptionMap& captions, std::span<const std::string_view> names) {
  std::vector<const Word*> ordered;
  for (const auto& [text, caption] : captions) ordered.push_back(&caption);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Word* a, const Word* b) { return a->x0 < b->x0; });
  for (std::string_view name : names) {
    const Word& anchor = caption_word(captions, name);
    double left_bound = 0.0;
    for (const Word* caption : ordered) {
      // The last hit in left-to-right order wins. With a neighbour ending at 200 and the anchor
      // spanning 250 to 300, a word from 210 to 298 is under it and one from 190 to 260 is not.
      // The leftmost caption has the bound 0.
      if (caption->x1 <= anchor.x0) left_bound = caption->x1;
    }
    if (word.x0 > left_bound && word.x1 <= anchor.x1 + CAPTION_ALIGN) return true;
  }
  return false;
}

namespace {

// The schedule's caption row, with the height its rows must lie below and a left edge to measure
// columns from.
struct Anchor {
  CaptionMap captions;
  double y;
  double x;
};

std::optional<Anchor> anchor(const Lines& lines, std::span<const std::string_view> captions, std::string_view top,
                             std::string_view left) {
  std::vector<CaptionMap> found = find(lines, captions);
  // A caption row missing or printed twice gives no anchor, and the rules that depend on it then
  // cannot apply.
  if (found.size() != 1) return std::nullopt;
  const double y = caption_word(found.front(), top).y0;
  const double x = caption_word(found.front(), left).x0;
  // The map is moved out here, so both coordinates have to be read before this line.
  return Anchor{.captions = std::move(found.front()), .y = y, .x = x};
}

}  // namespace

OtherPage other_page(const Lines& lines) {
  const PageIdentity identity = page_identity(lines);
  const std::optional<std::string> kind =
      identity.product ? std::optional<std::string>(identity.product->value()) : std::nullopt;
  // With no recognised product both flags are false, and only the short notes can explain a
  // figure.
  const bool interest_page = kind == INTEREST_PRODUCT;
  const bool charge_page = kind == CHARGE_PRODUCT;
  std::optional<Anchor> interest;
  if (interest_page) interest = anchor(lines, INTEREST_CAPTIONS, "Date", "Date");
  std::optional<Anchor> charges;
  if (charge_page) charges = anchor(lines, SERVICE_CHARGE_CAPTIONS, "Item", "Volume");
  // The edge is moved left so that a figure wider than the "Volume" caption, starting a little
  // before it, still counts as being in the columns.
  if (charges) charges->x -= SCHEDULE_COLUMN_LEAD;

  OtherPage page;
  for (const Line& line : lines) {
    std::vector<Word> figures;
    for (const Word& word : line) {
      if (is_money_shaped(word.text)) figures.push_back(word);
    }
    // Only money figures need explaining, so a line of plain text never makes the page unread.
    if (figures.empty()) continue;
    const Word& first = line.front();
    const std::string text = line_text(line);
    const auto all_under = [&figures](const CaptionMap& captions, std::span<const std::string_view> names) {
      return std::all_of(figures.begin(), figures.end(),
                         [&](const Word& figure) { return under(figure, captions, names); });
    };
    std::optional<std::string_view> rule;
    // A row needs its date in the date column and at most two figures, each under a figure
    // caption. One figure out of place refuses the whole line.
    if (interest && first.y0 < interest->y - 1.0 && ROW_DATE().match(first.text) &&
        std::abs(first.x0 - interest->x) <= DATE_COLUMN_SLACK && figures.size() <= 2 &&
        all_under(interest->captions, INTEREST_FIGURE_CAPTIONS)) {
      rule = EXCLUDE_INTEREST_ROW;
    } else if (interest && first.y0 < interest->y - 1.0 && text.starts_with("Total Interest ") &&
               figures.size() == 1) {
      rule = EXCLUDE_INTEREST_TOTAL;
    } else if (charges && first.y0 < charges->y - 1.0 && figures.size() <= CHARGE_FIGURE_CAPTIONS.size() &&
               std::all_of(figures.begin(), figures.end(), [&](const Word& figure) { return figure.x0 > charges->x; }) &&
               all_under(charges->captions, CHARGE_FIGURE_CAPTIONS)) {
      rule = EXCLUDE_SERVICE_CHARGE;
    } else if (charge_page && CHARGE_NOTICE().match(strip(reader_kit::line_text_with_closing_stop(line))) && figures.size() == 1) {
      // Notes are tried only outside the two schedule pages. The first matching note decides, and
      // with more than one figure it leaves the line without a rule.
      rule = EXCLUDE_SERVICE_CHARGE_NOTICE;
    } else if (!interest_page && !charge_page) {
      for (const Note& note : NOTES()) {
        if (note.pattern.match(text)) {
          if (figures.size() == 1) rule = note.rule;
          break;
        }
      }
    }
    if (!rule) {
      // The scan goes on after an unexplained line, so the page can return excluded figures and
      // still be marked unread.
      page.unread = true;
      continue;
    }
    for (const Word& figure : figures) page.excluded.emplace_back(figure, std::string(*rule));
  }
  return page;
}

}  // namespace cw::scotia_business
