/*
 * Recognises a statement from its text layer and finds the columns its table is read by. Detection
 * groups the first page's words into lines and scores four marks; one of them is the header
 * lookup, which also yields the positions that the control box is searched with. The reader
 * constant at the end binds detection and reading to the acquisitions, controls and restated
 * totals the engine is told of.
 */
#include "engine/readers/td/internal/td_business.h"

#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/columns.h"
#include "engine/readers/kit/lines.h"

namespace cw::td_business {
namespace {

const Regex& FORM_CODE() {
  static const Regex pattern(R"(^TDCDA\d)");
  return pattern;
}

bool declares(std::string_view acquisition) {
  return acquisition == ACQUISITION_TEXT_LAYER || acquisition == ACQUISITION_TEXT_LAYER_OCR_CONFIRMED;
}

}  // namespace

// The captions must all stand on one line. The credit and date captions give the horizontal
// positions, the description caption only the height.
std::optional<Calibration> header(const Line& line) {
  // A caption printed twice is read from its later place.
  const auto caption = [&line](std::string_view text) {
    return reader_kit::find_caption(line, text, reader_kit::CaptionForm::exact, reader_kit::Occurrence::last);
  };
  const auto description = caption("DESCRIPTION");
  const auto credit = caption("DEPOSIT/CREDIT");
  const auto date = caption("DATE");
  // A line with DATE alone is no header; the return also guards the dereferences below.
  if (!description || !credit || !date) return std::nullopt;
  return Calibration{.credit_x0 = credit->x0, .date_x0 = date->x0, .date_x1 = date->x1, .header_y = description->y0};
}

double detect(const WordDocument& document) {
  if (document.pages.empty() || !declares(document.acquisition)) return 0.0;
  const PageWords& first = document.pages.front();
  const std::vector<Line> lines = rows_by_y(first.words, LINE_TOLERANCE);
  // The form code is looked for in single words, the other marks in a line's joined text, because
  // their phrases span several words.
  const bool form_code = std::any_of(first.words.begin(), first.words.end(),
                                     [](const Word& word) { return FORM_CODE().match(word.text); });
  bool title = false;
  bool product = false;
  bool header_line = false;
  for (const Line& line : lines) {
    const std::string text = line_text(line);
    title = title || TITLE().search(text).has_value();
    product = product || PRODUCT().search(text).has_value();
    header_line = header_line || header(line).has_value();
  }
  return reader_kit::score_marks({form_code, title, product, header_line});
}

// The acquisitions listed here are the two that `declares` admits; one added only here would still
// be scored 0.0 by `detect`.
const Reader READER{
    .id = "td-business-chequing-statement-g1",
    .institution = "td",
    .doc_kind = DocKind::kBankStatement,
    .status = SupportStatus::kSupported,
    .acquisitions = {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
    .required_controls = {ControlId::kOpeningBalance, ControlId::kClosingBalance},
    .page_controls = true,
    .period_join = PeriodJoin::kSameDay,
    .masthead_ocr = true,
    .detect = detect,
    .read = read,
    .row_dates = RowDates{.rule = std::string(DATE_RULE), .printed = last_month_day, .place = place_in_period},
    .page_numbering = page_n_of_m(),
    // Each page's box prints its debit total twice: beside the cheque count and the debit count.
    .restatements = {{.label = R"(\d+ CHQS|Debits \d+)", .restates = Restates::kDebitTotal},
                     {.label = R"(Credits(?: \d+)?)", .restates = Restates::kCreditTotal},
                     // Each cheque image's caption repeats its cheque's row.
                     {.label = R"((?:CHEQUE # |Cheque #)(\d+))", .restates = Restates::kRowAmount}},
};

}  // namespace cw::td_business
