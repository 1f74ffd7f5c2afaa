#include "engine/readers/td/td_business.h"

#include <algorithm>

#include "engine/readers/grammar.h"

namespace cw::td_business {
namespace {

const Regex& FORM_CODE() {
  static const Regex pattern(R"(^TDCDA\d)");
  return pattern;
}

const Regex& TITLE() {
  static const Regex pattern(R"(\bStatement of Account\b)");
  return pattern;
}

bool declares(std::string_view acquisition) {
  return acquisition == ACQUISITION_TEXT_LAYER || acquisition == ACQUISITION_TEXT_LAYER_OCR_CONFIRMED;
}

}  // namespace

const Regex& PRODUCT() {
  static const Regex pattern(R"(\bBUSINESS CHEQUING\b)");
  return pattern;
}

std::optional<HeaderMap> header(const Line& line) {
  HeaderMap mapping;
  for (const Word& word : line) mapping.insert_or_assign(word.text, word);
  for (const char* caption : {"DESCRIPTION", "DEPOSIT/CREDIT", "DATE"}) {
    if (!mapping.contains(caption)) return std::nullopt;
  }
  return mapping;
}

double detect(const WordDocument& document) {
  if (document.pages.empty() || !declares(document.acquisition)) return 0.0;
  const PageWords& first = document.pages.front();
  const std::vector<Line> lines = rows_by_y(first.words, LINE_TOLERANCE);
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
  const int marks = int{form_code} + int{title} + int{product} + int{header_line};
  return marks / 4.0;
}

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
};

}  // namespace cw::td_business
