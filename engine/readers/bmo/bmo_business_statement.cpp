/*
 * Recognises the statement layout from its first page and defines the reader instance that ties
 * detection, reading and checking rules together. Detection demands a text-layer acquisition and
 * the bank's web address, then scores four layout marks. One of those marks is the table's caption
 * line, whose parser also yields the column positions used to sort amounts into debit, credit and
 * balance.
 */
#include "engine/readers/bmo/internal/bmo_business_statement.h"

#include <algorithm>
#include <cmath>

#include "engine/readers/kit/lines.h"

namespace cw::bmo_business_statement {
namespace {

// These routes correspond to the acquisitions listed in READER; a change to one list needs the
// same change in the other.
bool declares(std::string_view acquisition) {
  return acquisition == ACQUISITION_TEXT_LAYER || acquisition == ACQUISITION_TEXT_LAYER_OCR_CONFIRMED;
}

// The limit is inclusive: an edge exactly the slack away still belongs to the caption.
bool within(double edge, double caption, double slack) { return std::abs(edge - caption) <= slack; }

}  // namespace

// A longer word, such as the domain followed by a path, does not match. The pattern is built once,
// on first use.
const Regex& URL() {
  // The bank's own domain, with or without the web host label; the whole word.
  static const Regex pattern(R"(^(?:www\.)?bmo\.com$)");
  return pattern;
}

// Words must match exactly and in order from the line's first word; an empty list matches every
// line.
bool starts(const Line& line, const Texts& texts) {
  if (line.size() < texts.size()) return false;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (line[i].text != texts[i]) return false;
  }
  return true;
}

bool has_words(const Line& line, const Texts& texts) {
  if (texts.empty()) return true;
  // The sum is compared instead of subtracting the sizes, which are unsigned: for a three-word
  // line and five texts, 3 - 5 would wrap to a huge bound and read past the end.
  for (std::size_t at = 0; at + texts.size() <= line.size(); ++at) {
    bool all = true;
    for (std::size_t i = 0; i < texts.size() && all; ++i) all = line[at + i].text == texts[i];
    if (all) return true;
  }
  return false;
}

// Compares right edges, so the number of digits in an amount does not affect its column. Should
// two slack ranges overlap, the earlier test wins, in the order debit, credit, balance.
std::optional<MoneyColumn> Columns::column(const Word& word) const {
  if (within(word.x1, debit_x1, RIGHT_EDGE_SLACK)) return MoneyColumn::debit;
  if (within(word.x1, credit_x1, RIGHT_EDGE_SLACK)) return MoneyColumn::credit;
  if (within(word.x1, balance_x1, RIGHT_EDGE_SLACK)) return MoneyColumn::balance;
  return std::nullopt;
}

std::optional<Columns> header(const Line& line) {
  if (!starts(line, {"Date", "Description"})) return std::nullopt;
  if (std::none_of(line.begin(), line.end(), [](const Word& word) { return word.text == "Balance"; }))
    return std::nullopt;
  std::vector<Word> captions;
  std::copy_if(line.begin(), line.end(), std::back_inserter(captions),
               [](const Word& word) { return word.text == PAREN_CAPTION; });
  // With fewer or more than three captions the columns cannot be assigned by position, so the line
  // is refused as a header.
  if (captions.size() != 3) return std::nullopt;
  // The assignment below relies on left-to-right order: the leftmost caption gives the debit edge,
  // the next credit, the last balance.
  std::stable_sort(captions.begin(), captions.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
  return Columns{.date_x0 = line[0].x0,
                 .description_x0 = line[1].x0,
                 .debit_x1 = captions[0].x1,
                 .credit_x1 = captions[1].x1,
                 .balance_x1 = captions[2].x1,
                 .header_y = line[0].y0};
}

// Returns zero without scoring when there are no pages, the acquisition is another route or the
// address is absent.
double detect(const WordDocument& document) {
  if (document.pages.empty() || !declares(document.acquisition)) return 0.0;
  const PageWords& first = document.pages.front();
  // The web address is the evidence of the bank, not one mark among others.
  if (std::none_of(first.words.begin(), first.words.end(),
                   [](const Word& word) { return URL().fullmatch(word.text).has_value(); }))
    return 0.0;
  bool title = false;
  bool summary_heading = false;
  bool details_heading = false;
  bool caption_line = false;
  for (const Line& line : rows_by_y(first.words, LINE_TOLERANCE)) {
    // The title may stand anywhere in a line, while the two headings must open theirs. Each mark
    // stays set once found, so the four may come from different lines.
    title = title || has_words(line, TITLE);
    summary_heading = summary_heading || starts(line, SUMMARY_HEADING);
    details_heading = details_heading || starts(line, DETAILS_HEADING);
    caption_line = caption_line || header(line).has_value();
  }
  return reader_kit::score_marks({title, summary_heading, details_heading, caption_line});
}

// The closing-line label takes an optional date, so "Closing totals" and "Oct 31 Closing totals"
// both match; its figures restate the debit total first, then the credit total. The page pattern
// reads "Page 2 of 5" as number 2 and count 5.
const Reader READER{
    .id = "bmo-business-banking-statement-text-g1",
    .institution = "bmo",
    .doc_kind = DocKind::kBankStatement,
    .status = SupportStatus::kSupported,
    .acquisitions = {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
    .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits,
                          ControlId::kTotalCredits},
    .page_controls = false,
    .period_join = PeriodJoin::kNextDay,
    .masthead_ocr = false,
    .detect = detect,
    .read = read,
    .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_by_period_end},
    // Page 1 prints no number.
    .page_numbering = page_numbering(R"(\bPage:?\s?(\d{1,3})\s?of\s?(\d{1,3})\b)", 2),
    // The table's closing line prints the two totals again.
    .restatements = {{.label = R"((?:[A-Z][a-z]{2} \d{1,2} )?Closing totals)",
                      .restates = Restates::kDebitTotal,
                      .then = {Restates::kCreditTotal}}},
};

}  // namespace cw::bmo_business_statement
