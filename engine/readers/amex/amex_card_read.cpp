// One statement over every page of the input: the identity and the summary of page 1,
// then each page in order, a transaction page's body through the rows, any other page
// through the handling of lines outside the tables. Last, the summary's Payments figure
// is bound as the printed debit total only where the statement's own rows show that it
// is one: other credits printed nil, the payments section closed by its total, no
// charge inside it and no debit outside it. Otherwise it is excluded by name.
#include <algorithm>
#include <cmath>

#include "engine/readers/amex/amex_card.h"
#include "engine/readers/amex/internal/amex_card.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/kit/reading.h"

namespace cw::amex_card {

// The line with the words of the line above that lie nearer its own first word than
// that line's: the caption prints in two lines, and a recognised box's middle may lie
// within the tolerance of both, when the grouping gives it to the line started first.
Line caption_candidate(const std::vector<Line>& lines, std::size_t index, double tolerance) {
  Line line = lines[index];
  if (index == 0) return line;
  const Line& upper = lines[index - 1];
  const double own = line.front().mid_y();
  for (const Word& word : upper) {
    const double here = std::abs(word.mid_y() - own);
    if (here <= tolerance && here < std::abs(word.mid_y() - upper.front().mid_y())) line.push_back(word);
  }
  std::stable_sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
  return line;
}

namespace {

struct Caption {
  std::size_t index;
  double edge;
  double details_x0;
};

std::optional<Caption> caption_line(const std::vector<Line>& lines, double tolerance) {
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const Line line = caption_candidate(lines, index, tolerance);
    if (!patterns().header.search(line_text(line))) continue;
    // The caption pattern makes sure both words are printed: its text ends in "($)"
    // and holds "Details" as a word, and a blank joins the words.
    std::optional<double> edge;
    std::optional<double> details_x0;
    for (const Word& word : line) {
      if (word.text.ends_with("($)")) edge = std::max(edge.value_or(word.x1), word.x1);
      if (word.text.find("Details") != std::string::npos) details_x0 = std::min(details_x0.value_or(word.x0), word.x0);
    }
    if (edge && details_x0) return Caption{.index = index, .edge = *edge, .details_x0 = *details_x0};
  }
  return std::nullopt;
}

}  // namespace

std::vector<ParsedStatement> AmexCard::read(const WordDocument& document) const {
  const double t = tolerance(document);
  const PageWords& first = document.pages.front();
  ReadIdentity read_identity = identity(document, t);
  const Summary panel = summary(rows_by_y(first.words, t), first.width);

  reader_kit::Reading reading{.controls = panel.controls, .findings = panel.findings, .excluded = panel.excluded};
  Rows state{.start = read_identity.period_start ? std::optional<Date>(read_identity.period_start->value()) : std::nullopt,
             .end = read_identity.period_end ? std::optional<Date>(read_identity.period_end->value()) : std::nullopt};
  bool notice_before = false;
  std::vector<int> pages;
  for (const PageWords& page : document.pages) {
    pages.push_back(page.number);
    const std::vector<Line> lines = rows_by_y(page.words, t);
    const std::optional<Caption> caption = caption_line(lines, t);
    if (!caption) {
      notice_before = other_page(page.number, lines, panel.used, reading, notice_before);
      continue;
    }
    notice_before = false;
    reading.transaction_pages.push_back(page.number);
    const double top = lines[caption->index].front().y0 - ABOVE_TABLE_SLACK;
    std::vector<Line> above;
    std::vector<Line> body;
    for (const Line& line : lines) (line.front().y0 >= top ? above : body).push_back(line);
    if (&page == &first) {
      other_page(page.number, above, panel.used, reading);
    } else {
      const bool figure = std::any_of(above.begin(), above.end(), [](const Line& line) {
        return std::any_of(line.begin(), line.end(), [](const Word& word) { return is_money_shaped(word.text); });
      });
      if (figure) reading.record_finding(FIGURE_ABOVE_TABLE, page.number);
    }
    for (const Line& line : join_date_lines(body, caption->edge))
      state.line(line, page.number, caption->edge, caption->details_x0, reading);
  }
  if (panel.payments) {
    const auto& [payments, label_words] = *panel.payments;
    if (state.payments_closed && (!state.payments_total || state.payments_total->value() != payments.value()))
      reading.record_finding(PAYMENTS_TOTAL_DISAGREES);
    if (panel.other_credits_nil && state.payments_closed && state.payment_section_credits == 0 &&
        state.debits_outside_payments == 0) {
      reading.controls.push_back(
          ReadControl{.control_id = std::string(TOTAL_DEBITS), .value = payments, .label_words = label_words});
    } else {
      reading.exclude(payments.words().copies(), EXCLUDE_PAYMENTS_UNBOUND);
    }
  }
  if (reading.transaction_pages.empty()) reading.record_finding(reader_kit::NO_TRANSACTION_PAGE);
  std::vector<ParsedStatement> out;
  out.push_back(std::move(reading).freeze(std::move(read_identity), std::move(pages)));
  return out;
}

}  // namespace cw::amex_card
